#include "dataset/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace qel {

namespace {

constexpr long double kFileScientificFrom = 1e36L;

struct Scientific {
    bool negative = false;
    std::string digits;  // significant digits, first one non-zero unless the value is 0
    int exponent = 0;    // of the first digit
};

// Every text below is made with std::to_chars, which ignores the C locale: the
// program's locale may have a decimal comma, the files never do.
std::string chars(long double v, std::chars_format format, int precision) {
    char buf[5000];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, format, precision);
    if (r.ec != std::errc()) throw std::invalid_argument("number too long for its text");
    return std::string(buf, r.ptr);
}

// Significant digits kept of a value before it is rounded for a text: those of an
// extended real, so that a value such as 0.125 rounds as its decimal digits read.
constexpr int kDecimalDigits = 18;

// v as kDecimalDigits significant decimal digits.
Scientific decimal_digits(long double v) {
    const std::string text = chars(v, std::chars_format::scientific, kDecimalDigits - 1);
    Scientific s;
    std::string_view t(text);
    if (!t.empty() && t[0] == '-') {
        s.negative = true;
        t.remove_prefix(1);
    }
    const auto e = t.find('e');
    for (char c : t.substr(0, e))
        if (c != '.') s.digits += c;
    s.exponent = std::stoi(std::string(t.substr(e + 1)));
    return s;
}

// s rounded to its first `keep` significant digits, a half away from zero. With keep = 0
// only a first digit of 5 or more leaves anything (a 1 one place up); with keep < 0 the
// value rounds to 0.
Scientific rounded(Scientific s, int keep) {
    if (keep >= static_cast<int>(s.digits.size())) return s;
    const bool up = keep >= 0 && s.digits[keep] >= '5';
    s.digits.resize(std::max(keep, 0));
    if (up) {
        int k = keep - 1;
        while (k >= 0 && s.digits[k] == '9') s.digits[k--] = '0';
        if (k >= 0) {
            ++s.digits[k];
        } else {  // 9...9 became 10...0: one place more, same number of digits
            s.digits.insert(0, 1, '1');
            if (keep > 0) s.digits.pop_back();
            ++s.exponent;
        }
    }
    if (s.digits.find_first_not_of('0') == std::string::npos) {
        s.digits.assign(std::max(keep, 1), '0');
        s.exponent = 0;
        s.negative = false;
    }
    return s;
}

// v rounded to `precision` significant digits.
Scientific to_scientific(long double v, int precision) {
    return rounded(decimal_digits(v), precision);
}

// The digits of s in fixed notation with exactly `decimals` decimals; s holds no digit
// beyond the last decimal that is not 0.
std::string fixed_digits(const Scientific& s, int decimals) {
    const int int_digits = s.exponent + 1;
    std::string integer = "0";
    std::string fraction = s.digits;
    if (int_digits > 0) {
        integer = s.digits.substr(0, int_digits);
        integer.append(int_digits - integer.size(), '0');
        fraction = s.digits.substr(std::min<std::size_t>(int_digits, s.digits.size()));
    } else {
        fraction.insert(0, -int_digits, '0');
    }
    fraction.resize(decimals, '0');
    std::string out = s.negative ? "-" : "";
    out += integer;
    if (decimals > 0) out += "." + fraction;
    return out;
}

std::string exponent_text(int exponent, int min_digits) {
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    std::string out(1, exponent < 0 ? '-' : '+');
    if (static_cast<int>(digits.size()) < min_digits) out.append(min_digits - digits.size(), '0');
    out.append(digits);
    return out;
}

std::string trim_zeros(std::string digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

// d.ddd...E+xxx with trailing zeros of the mantissa removed.
std::string scientific_text(const Scientific& s, int min_exponent_digits) {
    const std::string digits = trim_zeros(s.digits);
    std::string out = s.negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + exponent_text(s.exponent, min_exponent_digits);
}

// A text with "-" in front of nothing but zeros reads as 0.
std::string drop_negative_zero(std::string text) {
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

void require_finite(long double v) {
    if (!std::isfinite(v)) throw std::invalid_argument("number text of a non-finite value");
}

std::string fixed_decimals(long double v, int decimals) {
    return drop_negative_zero(chars(v, std::chars_format::fixed, decimals));
}

bool reads_back_as(const std::string& text, long double v) {
    const auto first = text.find_first_not_of(' ');
    long double back = 0;
    const auto r = std::from_chars(text.data() + first, text.data() + text.size(), back);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && back == v;
}

std::string right_aligned(std::string text, int width) {
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

namespace {

std::string long_real_form(const Scientific& s) {
    std::string out = s.negative ? "-" : " ";
    out += s.digits.substr(0, 1) + "." + s.digits.substr(1);
    return out + "E" + exponent_text(s.exponent, 4);
}

// Whether the files' reader takes `text` back as a number of the range of v: a double
// for a value that a double holds (the arrays of the data set), else a long double.
bool reads_back_in_range(const std::string& text, long double v) {
    long double back = 0;
    const auto first = text.find_first_not_of(' ');
    const auto r = std::from_chars(text.data() + first, text.data() + text.size(), back);
    if (r.ec != std::errc() || !std::isfinite(back)) return false;
    return !std::isfinite(static_cast<double>(v)) || std::isfinite(static_cast<double>(back));
}

}  // namespace

std::string long_real_text(long double v) {
    require_finite(v);
    if (v == 0) v = 0;  // no "-0"
    const Scientific digits = decimal_digits(v);
    std::string text = long_real_form(rounded(digits, 15));
    // Next to the largest number, rounding up to 15 digits would write one that is too
    // large to read back (1.79769313486232E+0308 for the largest double): the last digit
    // is rounded toward zero instead.
    if (!reads_back_in_range(text, v)) {
        Scientific truncated = digits;
        truncated.digits.resize(15);
        text = long_real_form(truncated);
    }
    return text;
}

namespace {

// The fixed form without its alignment.
std::string fixed_file_form(long double v, int decimals) {
    require_finite(v);
    if (std::fabs(v) < kFileScientificFrom) return fixed_decimals(v, decimals);
    std::string text = long_real_text(v);
    if (text[0] == ' ') text.erase(0, 1);
    return text;
}

}  // namespace

std::string file_fixed_text(long double v, int width, int decimals) {
    return right_aligned(fixed_file_form(v, decimals), width);
}

std::string file_field_text(long double v, int width, int decimals) {
    std::string text = fixed_file_form(v, decimals);
    if (!reads_back_as(text, v)) {
        char buf[128];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        text.assign(buf, r.ptr);
    }
    return right_aligned(text, width);
}

std::string fixed_text(long double v, int precision, int decimals) {
    require_finite(v);
    // One rounding, at whichever comes first: the last significant digit or the last
    // decimal.
    const Scientific exact = decimal_digits(v);
    const Scientific s = rounded(exact, std::min(precision, exact.exponent + 1 + decimals));
    if (s.exponent + 1 > precision) return scientific_text(s, decimals);
    return fixed_digits(s, decimals);
}

std::string general_text(long double v, int precision, int min_exponent_digits) {
    require_finite(v);
    if (v == 0) return "0";
    const Scientific s = to_scientific(v, precision);
    if (std::fabs(v) < 0.00001L || s.exponent + 1 > precision)
        return scientific_text(s, min_exponent_digits);
    const std::string digits = trim_zeros(s.digits);
    std::string out = s.negative ? "-" : "";
    if (s.exponent < 0) {
        out += "0." + std::string(-s.exponent - 1, '0') + digits;
    } else {
        const int int_digits = s.exponent + 1;
        std::string padded = digits;
        if (static_cast<int>(padded.size()) < int_digits)
            padded.append(int_digits - padded.size(), '0');
        out += padded.substr(0, int_digits);
        if (static_cast<int>(padded.size()) > int_digits) out += "." + padded.substr(int_digits);
    }
    return out;
}

std::string one_digit_scientific_text(long double v) {
    require_finite(v);
    return scientific_text(to_scientific(v, 1), 2);
}

std::string localise(const std::string& text, const std::string& decimal_point,
                     const std::string& group_separator) {
    const bool scientific = text.find('E') != std::string::npos;
    const auto point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string rest = point == std::string::npos ? "" : decimal_point + text.substr(point + 1);
    if (!group_separator.empty() && !scientific) {
        const std::size_t first_digit = (!integer.empty() && integer[0] == '-') ? 1 : 0;
        for (std::size_t pos = integer.size(); pos > first_digit + 3; pos -= 3)
            integer.insert(pos - 3, group_separator);
    }
    return integer + rest;
}

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<long double> read_user_number(std::string_view text,
                                            const std::string& decimal_point) {
    std::string t(trimmed(text));
    if (decimal_point != ".") {
        if (t.find('.') != std::string::npos) return std::nullopt;
        if (const auto at = t.find(decimal_point); at != std::string::npos)
            t.replace(at, decimal_point.size(), ".");
    }
    long double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> read_user_integer(std::string_view text) {
    const std::string_view t = trimmed(text);
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<int> read_user_count(std::string_view text) {
    const std::string_view t = trimmed(text);
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ptr != t.data() + t.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range)
        return t.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (r.ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace qel
