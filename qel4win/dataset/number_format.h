// Number texts of the files and of the result windows.
//
// File texts always use "." as decimal mark. Window texts are built here with "." too
// and turned into the user's conventions by localise(), so that the rules of each
// format live in one place and can be tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel {

// Long real form of the files: 15 significant digits in exactly 23 characters,
// " 1.50000000000000E+0003" (a "-" in place of the blank for negative values). The value
// is rounded to nearest, except where that would take it beyond the largest double (or,
// for a value that only a long double holds, the largest long double): there the last
// digit is rounded toward zero, so that what is written always reads back.
std::string long_real_text(long double v);

// Fixed form of the files: `decimals` decimals right-aligned in `width` characters
// (wider when needed); scientific (the long real form) from 1e36 on. For values that the
// program computed.
std::string file_fixed_text(long double v, int width, int decimals);
// The fixed form of a value that the user typed: when file_fixed_text would not read back
// as the same value (a length-weight a of 1.23e-5 with five decimals), the shortest text
// that does is written in the same field instead, so saving never loses what was typed.
std::string file_field_text(long double v, int width, int decimals);

// Window formats, with "." as decimal mark and no grouping. Values are rounded once, a
// half away from zero, on their decimal digits (0.125 to two decimals is 0.13).
// fixed(p, d): rounded to p significant digits, exactly d decimals; scientific when the
// integer part has more than p digits.
std::string fixed_text(long double v, int precision, int decimals);
// general(p): the shortest text with at most p significant digits; fixed notation when
// |v| >= 0.00001 and the integer part has at most p digits, otherwise scientific with at
// least `min_exponent_digits` exponent digits (0: as few as the exponent needs).
std::string general_text(long double v, int precision, int min_exponent_digits);
// Scientific notation with one significant digit and at least two exponent digits: "1E-12".
std::string one_digit_scientific_text(long double v);

// Replaces the "." of a text made above by `decimal_point`; when `group_separator` is
// not empty, also groups the integer digits of a fixed-notation text by three.
std::string localise(const std::string& text, const std::string& decimal_point,
                     const std::string& group_separator);

// A number typed by the user, with `decimal_point` as its decimal mark and blanks around
// it allowed; nothing when the text is not one finite number.
std::optional<long double> read_user_number(std::string_view text,
                                            const std::string& decimal_point);
// A whole number typed by the user, blanks around it allowed; nothing when the text is
// not one that an int holds.
std::optional<int> read_user_integer(std::string_view text);
// The same for a count whose range is checked afterwards: a whole number beyond the range
// of an int reads as the largest (or smallest) int, so that the check refuses it as too
// large (or too small) rather than as no whole number. Nothing when the text is no whole
// number.
std::optional<int> read_user_count(std::string_view text);

}  // namespace qel
