/*
 * Reads values from text in a list-directed form: items separated by blanks or commas, r*v
 * repeats, quoted words, empty items between commas, and a slash that ends a record. ListReader
 * walks the lines of a TextSource and hands out either whole text lines or ValueLine cursors. A
 * ValueLine splits its line into tokens, expands repeats into items, and converts items into whole
 * numbers, reals or words. A data row may run on over later lines and moves the reader's next line
 * with it. Each problem throws ImportError: end of file with status -1, a bad item with
 * kStatusBadValue.
 */
#include "list_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "import_error.h"

namespace kovra::lowestoft {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    // At most 40 characters of the item are shown, followed by ... when it is longer.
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

}  // namespace

// Accepts an optional sign and digits with at most one point, at least one digit in all. An
// optional exponent marked e, E, d or D may follow and must have digits. "1.", ".5" and "2d3"
// pass; ".", "1e" and "1.5x" fail.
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

bool begins_with_a_number(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !is_blank(line[end]) && line[end] != ',' && line[end] != '/') ++end;
    std::string_view item = line.substr(start, end - start);
    // Only the first item is judged. A repeat such as "3*2.5" is judged by its value, while a
    // signed prefix such as "-3*2" is not a repeat and fails as a real.
    const std::size_t star = item.find('*');
    if (star != std::string_view::npos && star > 0 && item[0] != '+' && item[0] != '-' &&
        is_integer_literal(item.substr(0, star))) {
        item.remove_prefix(star + 1);
        if (item.empty()) return true;  // r empty items
    }
    return is_real_literal(item);
}

// Returns the line number counted from 1, or 0 when no line from `from` on begins with a number.
std::size_t first_line_with_a_number(const TextSource& source, std::size_t from) {
    for (std::size_t i = from; i < source.line_count(); ++i)
        if (begins_with_a_number(source.line(i))) return i + 1;
    return 0;
}

bool is_blank_line(std::string_view line) {
    for (char c : line)
        if (!is_blank(c)) return false;
    return true;
}

bool representable(double x) {
    // Zero passes. Any other value must be finite and at least the smallest normal double in
    // magnitude, so subnormals are refused.
    return std::isfinite(x) && (x == 0.0 || std::fabs(x) >= std::numeric_limits<double>::min());
}

std::string number_text(double x) {
    char buffer[32];
    // Without a format, to_chars writes the shortest text that reads back to the same double. Any
    // error gives "?".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// What the text holds next: a value as written (a number, a word, a repeat r*v), an
// empty item, a slash, or the end of the line.
struct ValueLine::Token {
    enum Kind { kValue, kEmpty, kSlash, kEnd } kind;
    std::string_view text;
};

// first_index_ keeps the starting line for end-of-file messages, while index_ moves on as a data
// row continues.
ValueLine::ValueLine(ListReader& reader, std::size_t line_index, Kind kind)
    : reader_(&reader),
      source_(reader.source_),
      kind_(kind),
      first_index_(line_index),
      index_(line_index),
      text_(source_->line(line_index)) {}

void ValueLine::fail(const std::string& what) const {
    throw ImportError(kStatusBadValue, std::string(kReadErrorLabel) + source_->name(),
                      at_line(line_number()) + what);
}

ValueLine::Token ValueLine::next_token() {
    auto skip_blanks = [&] {
        while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    };
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == ',') {
        // A comma after a value ends it; one with no value before it follows an empty item.
        if (after_value_) {
            ++pos_;
            after_value_ = false;
            skip_blanks();
        }
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            return {Token::kEmpty, {}};
        }
    }
    if (pos_ >= text_.size()) return {Token::kEnd, {}};
    if (text_[pos_] == '/') {
        // A slash skips the rest of the line.
        pos_ = text_.size();
        return {Token::kSlash, {}};
    }

    const std::size_t start = pos_;
    const char quote = text_[pos_];
    // A quoted word runs to its closing quote, with a doubled quote counting as part of the word,
    // so blanks, commas and slashes inside do not end it. The token keeps its quotes.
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
    return {Token::kValue, text_.substr(start, pos_ - start)};
}

// A data row goes on to the next line, blank lines counting as lines without items.
void ValueLine::next_line() {
    // Running out of lines within a continued row ends the import as end of file. The message
    // names both where the file ends and where the values began.
    if (index_ + 1 >= source_->line_count())
        reader_->end_of_file("the file ends after line " + std::to_string(index_ + 1) +
                             ", within the values that begin on line " +
                             std::to_string(first_index_ + 1));
    ++index_;
    text_ = source_->line(index_);
    pos_ = 0;
    // The reader's next line follows the row, so the next start() begins after the last line this
    // row used.
    reader_->next_ = index_ + 1;
    reader_->continued_ = true;
}

std::optional<std::string_view> ValueLine::next_item() {
    // Every request is counted, empty or not, so "before value n (n-1 found)" numbers the item
    // asked for.
    ++items_taken_;
    if (ended_) return std::nullopt;
    // A pending repeat returns its stored value, which may be an empty item, without reading any
    // text.
    if (repeat_left_ > 0) {
        --repeat_left_;
        return repeat_value_;
    }
    const bool header = kind_ == Kind::kHeader;
    while (true) {
        const Token token = next_token();
        switch (token.kind) {
            case Token::kEnd:
                // Only a data row continues onto the next line; any other kind fails when its line
                // runs out.
                if (kind_ != Kind::kDataRow)
                    fail("the line ends before value " + std::to_string(items_taken_) + " (" +
                         std::to_string(items_taken_ - 1) + " found)");
                next_line();
                continue;
            case Token::kSlash:
                if (header) fail("a slash ends the values early");
                // In a data row a slash makes this item and every later one empty. A header needs
                // every value, so a slash or an empty item there fails.
                ended_ = true;
                return std::nullopt;
            case Token::kEmpty:
                if (header) fail("an empty item where a value is needed");
                return std::nullopt;
            case Token::kValue:
                break;
        }
        const std::string_view text = token.text;
        const auto star = text.find('*');
        // Only an unsigned, unquoted item whose text before '*' is all digits is a repeat. Items
        // such as "-2*3" or "'a*b'" are returned as written.
        if (star == std::string_view::npos || star == 0 || text[0] == '\'' || text[0] == '"' ||
            text[0] == '+' || text[0] == '-' || !is_integer_literal(text.substr(0, star)))
            return text;
        long long count = 0;
        const auto digits = text.substr(0, star);
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        // "0*5" fails here, as does a count too large for long long.
        if (ec != std::errc() || count < 1) fail("repeat count " + quoted(text) + " is not valid");
        std::optional<std::string_view> value = text.substr(star + 1);
        if (value->empty()) {
            if (header) fail("empty item in " + quoted(text));
            value.reset();  // r empty items
        }
        // The first copy is returned now and count - 1 are kept. For "3*2.5", the next two calls
        // return 2.5 without reading.
        repeat_left_ = count - 1;
        repeat_value_ = value;
        return value;
    }
}

int ValueLine::integer() {
    const std::optional<std::string_view> taken = next_item();
    if (!taken) fail("an empty item where a whole number is needed");
    const std::string_view item = *taken;
    if (!is_integer_literal(item)) fail(quoted(item) + " is not a whole number");
    // The '+' is dropped before from_chars; a '-' is passed through.
    std::string_view digits = item[0] == '+' ? item.substr(1) : item;
    int value = 0;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Any value outside int fails here, a large negative one included.
    if (ec != std::errc()) fail(quoted(item) + " is too large");
    return value;
}

double ValueLine::real() {
    const std::optional<double> value = real_or_null();
    if (!value) fail("an empty item where a number is needed");
    return *value;
}

std::optional<double> ValueLine::real_or_null() {
    const std::optional<std::string_view> taken = next_item();
    if (!taken) return std::nullopt;
    const std::string_view item = *taken;
    if (!is_real_literal(item)) fail(quoted(item) + " is not a number");
    // The '+' is dropped, and d or D exponents become e, so that from_chars can read the text.
    std::string text(item[0] == '+' ? item.substr(1) : item);
    for (char& c : text)
        if (c == 'd' || c == 'D') c = 'e';
    double value = 0.0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        const auto e = text.find_first_of("eE");
        // is_real_literal ensures at least one character follows the exponent mark. A '-' there
        // means underflow, and anything else means overflow: 1e-400 is too near zero, while 1e400
        // or a very long mantissa is too large.
        const bool tiny = e != std::string::npos && text[e + 1] == '-';
        fail(quoted(item) + (tiny ? " is too near zero to be represented" : " is too large"));
    }
    if (ec != std::errc() || p != text.data() + text.size())
        fail(quoted(item) + " is not a number");
    // A value that parses but is subnormal is refused too.
    if (!representable(value)) fail(quoted(item) + " is too near zero to be represented");
    return value;
}

std::string ValueLine::word() {
    const std::optional<std::string_view> taken = next_item();
    if (!taken) fail("an empty item where a word is needed");
    const std::string_view item = *taken;
    // A quoted word loses its outer quotes and each doubled inner quote becomes one: 'it''s' gives
    // it's.
    if (item.size() >= 2 && (item[0] == '\'' || item[0] == '"') && item.back() == item[0]) {
        const char q = item[0];
        std::string out;
        for (std::size_t i = 1; i + 1 < item.size(); ++i) {
            out += item[i];
            if (item[i] == q) ++i;  // a doubled quote stands for one
        }
        return utf8_text(out);
    }
    return utf8_text(item);
}

std::string ListReader::text_line() {
    // The next line is taken whole, even when blank, cut to the text limit with trailing blanks
    // dropped.
    if (next_ >= source_->line_count())
        end_of_file("the file ends after line " + std::to_string(source_->line_count()));
    const std::string line = utf8_text(source_->line(next_++));
    return std::string(trim_trailing_blanks(first_characters(line, kMaxTextLength)));
}

ValueLine ListReader::start(ValueLine::Kind kind) {
    while (next_ < source_->line_count() && is_blank_line(source_->line(next_))) ++next_;
    if (next_ >= source_->line_count())
        end_of_file("the file ends after line " + std::to_string(source_->line_count()));
    return ValueLine(*this, next_++, kind);
}

void ListReader::end_of_file(const std::string& detail) const {
    throw ImportError(kStatusEndOfFile, std::string(kEndOfFileLabel) + source_->name(), detail);
}

}  // namespace kovra::lowestoft
