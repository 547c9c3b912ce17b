// Number-to-text conversions of the text window and of the result files.
//
// The text window shows numbers in 9-character fields chosen per table from its
// values; a value or label that does not fit becomes ten asterisks. The result
// files use fixed Fortran-style edit descriptors (I, F, E, ES) whose overflow fills
// the field's own width with asterisks.
#pragma once

#include <string>
#include <string_view>

#include "model/farray.h"
#include "text_output.h"

namespace kovra {

// One of the seven 9-character table formats, or none before the first choice.
struct NumberFormat {
    enum class Kind { none, fixed, scientific };
    Kind kind = Kind::none;
    int decimals = 0;  // 0..5 for fixed, 1 for scientific
    bool operator==(const NumberFormat&) const = default;
};

// IntegerToString: right-aligned in `width`; ten asterisks when it does not fit.
std::string integer_text(long long value, int width);
// IDoubleToString: `value` right-aligned in `width` characters (the tables' 9 unless
// given) in `format`; ten asterisks when it does not fit. Fixed keeps a 0 before the point and ends
// in "." with 0 decimals; scientific is d.dE+xx, dropping the E for a three-digit exponent.
std::string double_text(double value, NumberFormat format, int width = 9);

// Format for a table, chosen from its values; `previous` is returned when no tier applies.
NumberFormat choose_vector_format(ArrayView<const double, 1> values, NumberFormat previous);
NumberFormat choose_matrix_format(ArrayView<const double, 2> values, NumberFormat previous);

// Titled tables; missing values print as "NA".
void write_column_vector(TextOutput& out, int num_values, ArrayView<const double, 1> values,
                         int first_label, std::string_view title, std::string_view col_label,
                         NumberFormat format);
// Rows of the matrix (ages) go across, one line per column (year).
void write_matrix(TextOutput& out, int nrow, int ncol, ArrayView<const double, 2> values,
                  int row_start, int col_start, std::string_view title, std::string_view col_label,
                  NumberFormat format);

// Fortran edit descriptors for the result files; overflow fills `width` with '*'.
// Fw.d keeps a 0 before the point and ends in "." with 0 decimals.
std::string fortran_i(long long value, int width);             // Iw
std::string fortran_f(double value, int width, int decimals);  // Fw.d
// ESw.d: one non-zero digit before the point, d decimals, exponent E+xx (the E is
// dropped for a three-digit exponent). The result files' E(w,d) fields use it too.
std::string fortran_es(double value, int width, int decimals);

// Drops trailing blanks.
std::string_view trim_right(std::string_view s);

}  // namespace kovra
