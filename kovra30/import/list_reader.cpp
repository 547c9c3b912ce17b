#include "list_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "import_error.h"

namespace kovra::import {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    return "\"" + std::string(s.substr(0, kShown)) + (s.size() > kShown ? "...\"" : "\"");
}

// [+-]digits
bool is_integer_literal(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

// [+-](digits[.digits] | .digits)[(E|D)[+-]digits], with E, D in either case.
bool is_real_literal(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

bool is_blank_line(std::string_view line) {
    for (char c : line)
        if (!is_blank(c)) return false;
    return true;
}

ValueLine::ValueLine(const TextSource& source, std::size_t line_index)
    : source_(&source), index_(line_index), text_(source.line(line_index)) {}

void ValueLine::fail(const std::string& what) const {
    throw ImportError(kStatusBadValue, std::string(kReadErrorLabel) + source_->name(),
                      at_line(line_number()) + what);
}

// The next token of the line as written (a number, a word, a repeat r*v), or an empty
// view at the end of the line.
std::string_view ValueLine::next_raw_token() {
    auto skip_blanks = [&] {
        while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    };
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == ',') {
        if (!after_value_) fail("empty item before a comma");
        ++pos_;
        after_value_ = false;
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == ',') fail("empty item between two commas");
    }
    if (pos_ >= text_.size()) return {};
    if (text_[pos_] == '/') fail("a slash ends the values early");

    const std::size_t start = pos_;
    const char quote = text_[pos_];
    if (quote == '\'' || quote == '"') {
        ++pos_;
        while (true) {
            if (pos_ >= text_.size()) fail("a quoted word has no closing quote");
            if (text_[pos_] == quote) {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            ++pos_;
        }
    } else {
        while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != ',' &&
               text_[pos_] != '/')
            ++pos_;
    }
    after_value_ = true;
    return text_.substr(start, pos_ - start);
}

std::string_view ValueLine::next_item() {
    ++items_taken_;
    if (repeat_left_ > 0) {
        --repeat_left_;
        return repeat_value_;
    }
    const std::string_view token = next_raw_token();
    if (token.empty())
        fail("the line ends before value " + std::to_string(items_taken_) + " (" +
             std::to_string(items_taken_ - 1) + " found)");
    const auto star = token.find('*');
    if (star != std::string_view::npos && star > 0 && token[0] != '\'' && token[0] != '"' &&
        is_integer_literal(token.substr(0, star)) && token[0] != '+' && token[0] != '-') {
        long long count = 0;
        const auto digits = token.substr(0, star);
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (ec != std::errc() || count < 1) fail("repeat count " + quoted(token) + " is not valid");
        const std::string_view value = token.substr(star + 1);
        if (value.empty()) fail("empty item in " + quoted(token));
        repeat_left_ = count - 1;
        repeat_value_ = value;
        return value;
    }
    return token;
}

int ValueLine::integer() {
    const std::string_view item = next_item();
    if (!is_integer_literal(item)) fail(quoted(item) + " is not a whole number");
    std::string_view digits = item[0] == '+' ? item.substr(1) : item;
    int value = 0;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc()) fail(quoted(item) + " is too large");
    return value;
}

double ValueLine::real() {
    const std::string_view item = next_item();
    if (!is_real_literal(item)) fail(quoted(item) + " is not a number");
    std::string text(item[0] == '+' ? item.substr(1) : item);
    for (char& c : text)
        if (c == 'd' || c == 'D') c = 'e';
    double value = 0.0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Below the smallest double: zero, as any reader would give; above the largest: refused.
        bool tiny = false;
        const auto e = text.find_first_of("eE");
        if (e != std::string::npos) tiny = text[e + 1] == '-';
        if (!tiny) fail(quoted(item) + " is too large");
        value = 0.0;
    } else if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(value)) {
        fail(quoted(item) + " is not a number");
    }
    return value;
}

std::string ValueLine::word() {
    std::string_view item = next_item();
    if (item.size() >= 2 && (item[0] == '\'' || item[0] == '"') && item.back() == item[0]) {
        const char q = item[0];
        std::string out;
        for (std::size_t i = 1; i + 1 < item.size(); ++i) {
            out += item[i];
            if (item[i] == q) ++i;  // a doubled quote stands for one
        }
        return out;
    }
    return std::string(item);
}

std::string ListReader::text_line() {
    if (next_ >= source_->line_count()) end_of_file();
    std::string_view line = source_->line(next_++);
    return std::string(trim_trailing_blanks(line.substr(0, kMaxTextLength)));
}

ValueLine ListReader::value_line() {
    while (next_ < source_->line_count() && is_blank_line(source_->line(next_))) ++next_;
    if (next_ >= source_->line_count()) end_of_file();
    return ValueLine(*source_, next_++);
}

void ListReader::end_of_file() const {
    throw ImportError(kStatusEndOfFile, std::string(kEndOfFileLabel) + source_->name(),
                      "the file ends after line " + std::to_string(source_->line_count()));
}

}  // namespace kovra::import
