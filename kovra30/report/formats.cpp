#include "formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/missing.h"

namespace kovra {
namespace {

std::string right_align(const std::string& s, int width) {
    if (static_cast<int>(s.size()) >= width) return s;
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string non_finite_text(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

// The digits of |v| rounded to `decimals`, with a 0 before the point when the whole
// part is 0 and a point even with no decimals; the sign is added when the rounded
// value is not zero.
std::string fixed_body(double v, int decimals) {
    // As printf's "%.*f" writes it, without the cost of its format string.
    char buf[400];
    char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals).ptr;
    std::string s(buf, end);
    if (decimals == 0) s += '.';
    bool nonzero = s.find_first_of("123456789") != std::string::npos;
    if (v < 0 && nonzero) s.insert(s.begin(), '-');
    return s;
}

// d.ddd followed by E+xx, or by +xxx without the E for three exponent digits.
std::string scientific_body(double v, int decimals) {
    // As printf's "%.*E" writes it.
    char buf[64];
    char* end =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals).ptr;
    std::string s(buf, end);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(digits.begin());
    if (digits.size() == 2) return mantissa + 'E' + sign + digits;
    return mantissa + sign + digits;
}

}  // namespace

std::string_view trim_right(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string integer_text(long long value, int width) {
    return right_align(std::to_string(value), width);
}

std::string double_text(double value, NumberFormat format, int width) {
    std::string s;
    if (!std::isfinite(value)) {
        s = non_finite_text(value);
    } else if (format.kind == NumberFormat::Kind::scientific) {
        s = scientific_body(value, format.decimals);
    } else {
        s = fixed_body(value, format.kind == NumberFormat::Kind::fixed ? format.decimals : 5);
    }
    return right_align(s, width);
}

FieldLine& FieldLine::text(std::string_view s) {
    line_.append(end_ - std::min(end_, line_.size()), ' ');
    line_ += s;
    end_ += s.size();
    return *this;
}

FieldLine& FieldLine::field(std::string_view s, int width) {
    const std::string_view content = s.substr(std::min(s.find_first_not_of(' '), s.size()));
    const std::size_t field_width = static_cast<std::size_t>(std::max(width, 0));
    const bool in_step = line_.size() <= end_;  // every field before has kept to its columns
    end_ += field_width;
    // Read by columns, a value that fits its field may touch a neighbour in its own.
    const bool may_touch =
        spacing_ == Spacing::fixed_columns && in_step && content.size() <= field_width;
    const bool gap = !content.empty() && !line_.empty() && line_.back() != ' ' && !may_touch;
    const std::size_t wanted = end_ - std::min(end_, content.size());
    const std::size_t start = std::max(wanted, line_.size() + (gap ? 1 : 0));
    line_.append(start - line_.size(), ' ');
    line_ += content;
    return *this;
}

namespace {

// Largest magnitude among the present values: -infinity when there is none, NaN when
// the first present value is not a number. Missing values always print as "NA", so
// they take no part; negative values count by their size so that they fit too.
template <class View>
double largest_magnitude(const View& values) {
    double m = -std::numeric_limits<double>::infinity();
    bool first = true;
    values.for_each([&](const double& v) {
        if (is_missing(v)) return;
        const double a = std::fabs(v);
        if (first) {
            m = a;
            first = false;
        } else if (a > m) {
            m = a;
        }
    });
    return m;
}

NumberFormat format_for(double m, bool vector, NumberFormat previous) {
    using K = NumberFormat::Kind;
    if (std::isnan(m)) return previous;
    if (m >= 1e6) return {K::scientific, 1};
    if (m >= 1e5) return {K::fixed, 0};
    if (m >= 1e4) return {K::fixed, 1};
    if (m >= 1e3) return {K::fixed, 2};
    if (m >= 100) return {K::fixed, 3};
    if (m >= 10) return {K::fixed, 4};
    if (!vector || m >= 1e-4) return {K::fixed, 5};
    return {K::scientific, 1};
}

// A value of a table in its 10 columns: a blank and the value in `format`, or "NA".
void value_field(FieldLine& line, double v, NumberFormat format) {
    line.field(is_missing(v) ? std::string("NA") : double_text(v, format), 10);
}

}  // namespace

NumberFormat choose_vector_format(ArrayView<const double, 1> values, NumberFormat previous) {
    return format_for(largest_magnitude(values), true, previous);
}

NumberFormat choose_matrix_format(ArrayView<const double, 2> values, NumberFormat previous) {
    return format_for(largest_magnitude(values), false, previous);
}

void write_column_vector(TextOutput& out, int num_values, ArrayView<const double, 1> values,
                         int first_label, std::string_view title, std::string_view col_label,
                         NumberFormat format) {
    out.text("");
    out.text(trim_right(title));
    out.text("");
    out.text(std::string(trim_right(col_label)) + "  " + std::string(trim_right(title)));
    for (int i = 1; i <= num_values; ++i) {
        FieldLine line;
        line.field(integer_text(first_label + i - 1, 4), 4);
        value_field(line, values(i), format);
        out.text(trim_right(line.str()));
    }
}

void write_matrix(TextOutput& out, int nrow, int ncol, ArrayView<const double, 2> values,
                  int row_start, int col_start, std::string_view title, std::string_view col_label,
                  NumberFormat format) {
    // The heading goes out at the full width of a line, 255 characters.
    constexpr std::size_t kLine = 255;
    out.text("");
    out.text(trim_right(title));
    int first = 1;
    do {
        const int last = std::min(nrow, first + kFieldsPerLine - 1);
        out.text("");
        out.text("      Age");
        FieldLine heading;
        heading.text(trim_right(col_label));
        for (int j = first; j <= last; ++j) heading.field(integer_text(row_start + j - 1, 2), 10);
        std::string heading_line = heading.str();
        if (heading_line.size() < kLine) heading_line.resize(kLine, ' ');
        out.text(heading_line);
        for (int k = 1; k <= ncol; ++k) {
            FieldLine line;
            line.field(integer_text(col_start + k - 1, 4), 4);
            for (int j = first; j <= last; ++j) value_field(line, values(j, k), format);
            out.text(trim_right(line.str()));
        }
        first = last + 1;
    } while (first <= nrow);
}

std::string fortran_i(long long value, int width) {
    return right_align(std::to_string(value), width);
}

std::string fortran_f(double value, int width, int decimals) {
    std::string s = std::isfinite(value) ? fixed_body(value, decimals) : non_finite_text(value);
    if (static_cast<int>(s.size()) == width + 1) {
        // Without room for it, the 0 before the point is left out.
        const auto zero = s.find("0.");
        if (std::isfinite(value) && zero != std::string::npos && (zero == 0 || s[0] == '-') &&
            zero <= 1)
            s.erase(zero, 1);
    }
    return right_align(s, width);
}

std::string fortran_es(double value, int width, int decimals) {
    return right_align(
        std::isfinite(value) ? scientific_body(value, decimals) : non_finite_text(value), width);
}

}  // namespace kovra
