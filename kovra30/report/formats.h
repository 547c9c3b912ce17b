// Number-to-text conversions of the text window and of the result files.
//
// The text window shows numbers in 9-character fields chosen per table from its
// values; the result files use fixed Fortran-style edit descriptors (I, F, E, ES). A
// number is never cut or replaced: one too wide for its field keeps all its characters,
// and lines of fields are set with FieldLine, which keeps a blank before such a number
// so that it does not run into the one before it.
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

// IntegerToString: right-aligned in `width`; wider when it needs more.
std::string integer_text(long long value, int width);
// IDoubleToString: `value` right-aligned in `width` characters (the tables' 9 unless
// given) in `format`, wider when it needs more. Fixed keeps a 0 before the point and ends
// in "." with 0 decimals; scientific is d.dE+xx, dropping the E for a three-digit exponent.
std::string double_text(double value, NumberFormat format, int width = 9);

// Format for a table, chosen from its values; `previous` is returned when no tier applies.
NumberFormat choose_vector_format(ArrayView<const double, 1> values, NumberFormat previous);
NumberFormat choose_matrix_format(ArrayView<const double, 2> values, NumberFormat previous);

// A line of fields set one after the other, each right-aligned in its own width, as the
// tables and the result files set their numbers. A field that would run into the text
// before it (its text fills its width or more, and that text does not end in a blank)
// takes the room it needs with one blank before it; the fields after it come back to
// their columns as far as their leading blanks allow. Fields that fit are joined as
// they stand. With `Spacing::fixed_columns` (a file read by columns) only a field
// wider than its width is moved: one that fills it exactly may touch the one before.
class FieldLine {
  public:
    enum class Spacing { blank_between, fixed_columns };
    explicit FieldLine(Spacing spacing = Spacing::blank_between) : spacing_(spacing) {}

    // Text taken as it stands, in as many columns as it has.
    FieldLine& text(std::string_view s);
    // A number's text (its leading blanks do not count) right-aligned in `width` columns.
    FieldLine& field(std::string_view s, int width);
    const std::string& str() const { return line_; }

  private:
    Spacing spacing_;
    std::string line_;
    std::size_t end_ = 0;  // where the pieces so far end when every field fits
};

// Titled tables; missing values print as "NA".
void write_column_vector(TextOutput& out, int num_values, ArrayView<const double, 1> values,
                         int first_label, std::string_view title, std::string_view col_label,
                         NumberFormat format);
// Rows of the matrix (ages) go across, one line per column (year). A line holds at most
// kFieldsPerLine rows of the matrix, in 255 characters when their values fit; the rows
// beyond go on in further blocks below, each with its heading and a line per column.
inline constexpr int kFieldsPerLine = 25;
void write_matrix(TextOutput& out, int nrow, int ncol, ArrayView<const double, 2> values,
                  int row_start, int col_start, std::string_view title, std::string_view col_label,
                  NumberFormat format);

// Fortran edit descriptors for the result files, right-aligned in `width` and wider
// when the value needs more. Fw.d keeps a 0 before the point unless leaving it out makes
// the value fit, and ends in "." with 0 decimals.
std::string fortran_i(long long value, int width);             // Iw
std::string fortran_f(double value, int width, int decimals);  // Fw.d
// ESw.d: one non-zero digit before the point, d decimals, exponent E+xx (the E is
// dropped for a three-digit exponent). The result files' E(w,d) fields use it too.
std::string fortran_es(double value, int width, int decimals);

// Drops trailing blanks.
std::string_view trim_right(std::string_view s);

}  // namespace kovra
