// Free-format reading of the Lowestoft files, in the manner of Fortran list-directed
// input.
//
// Text lines (titles, series names) are taken whole: the first 255 characters, trailing
// blanks and tabs dropped. A read starts on a new line, passes over blank lines, and
// takes its items in order; whatever follows the items it needs on the last line it
// touched is not looked at (this is how plus-group columns and trailing comments are
// passed over).
//
// What the items may be:
//   - separated by blanks, tabs, or one comma with or without blanks around it;
//   - numbers in Fortran spellings: 12, -3, +5, 0.25, .5, 5., 1.2E-3, 1.2D-3;
//   - a repeat count, r*v, standing for r copies of v;
//   - words for headings, bare or enclosed in ' or " (then they may hold blanks).
//
// Three kinds of read:
//   - a header read (counts, codes, years, ages, headings) takes all its items from one
//     line, and every item must be a value;
//   - a data line (a line of a file in the fleet layout) also takes its items from one
//     line, but an empty item (two commas with nothing between, a leading comma), a
//     repeat of nothing (r*, r empty items) and a slash (which ends the read) leave their
//     cells as they were;
//   - a data row (catch-data values, a biomass row) reads like a data line and goes on
//     to the following lines while it needs more items.
// What is refused, as a read error that names the line of the item:
//   - a header read or a data line whose line ends before the read has all its items;
//     a data row that meets the end of the file is an end-of-file failure;
//   - an empty item or a slash in a header read: there it would leave a count or a
//     code as it was, so a faulty file could pass its checks on a value left from an
//     earlier import;
//   - NaN, Inf, and numbers that a double cannot hold at full precision: beyond the
//     largest double, or nearer zero than the smallest normal one;
//   - a number with a fraction or exponent where a whole number is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text_source.h"

namespace kovra::lowestoft {

inline constexpr std::size_t kMaxTextLength = 255;

class ListReader;

// True for a number the data set may hold: finite, and zero or of full precision (a
// subnormal number has lost digits, and dividing by one overflows).
bool representable(double x);

// A number as the messages show it: the shortest text that reads back as the same double.
std::string number_text(double x);

// The items of one read, taken in order.
class ValueLine {
  public:
    enum class Kind { kHeader, kDataLine, kDataRow };

    int integer();
    double real();
    // The next value of a data line or row, or nothing for an empty item, a repeat of
    // nothing or an item after a slash: the cell it is read into keeps what it held.
    std::optional<double> real_or_null();
    std::string word();
    // The line of the item taken last (of the first line before any is taken), counted
    // from 1, as an editor shows it.
    std::size_t line_number() const { return index_ + 1; }

  private:
    friend class ListReader;
    ValueLine(ListReader& reader, std::size_t line_index, Kind kind);

    struct Token;
    Token next_token();
    std::optional<std::string_view> next_item();
    void next_line();
    [[noreturn]] void fail(const std::string& what) const;

    ListReader* reader_;
    const TextSource* source_;
    Kind kind_;
    std::size_t first_index_;
    std::size_t index_;
    std::string_view text_;
    std::size_t pos_ = 0;
    bool after_value_ = false;
    bool ended_ = false;  // a slash ended the read
    int items_taken_ = 0;
    long long repeat_left_ = 0;
    std::optional<std::string_view> repeat_value_;
};

class ListReader {
  public:
    explicit ListReader(const TextSource& source, std::size_t first_line = 0)
        : source_(&source), next_(first_line) {}

    // Index (from 0) of the next line to be read.
    std::size_t position() const { return next_; }
    // True once a data row of this reader has gone on to a following line.
    bool continued() const { return continued_; }

    std::string text_line();
    ValueLine value_line() { return start(ValueLine::Kind::kHeader); }
    ValueLine data_line() { return start(ValueLine::Kind::kDataLine); }
    ValueLine data_row() { return start(ValueLine::Kind::kDataRow); }

  private:
    friend class ValueLine;
    ValueLine start(ValueLine::Kind kind);
    [[noreturn]] void end_of_file(const std::string& detail) const;

    const TextSource* source_;
    std::size_t next_;
    bool continued_ = false;
};

// True when the line holds nothing but blanks.
bool is_blank_line(std::string_view line);

// True for a number as the reads take it: [+-](digits[.digits] | .digits)[(E|D)[+-]digits],
// E and D in either case.
bool is_real_literal(std::string_view s);

// True when the first item of the line is a number as the reads take it, bare or repeated
// (r*v, r*): the line would be read as values. Any other line (blank, or beginning with a
// word) holds a note.
bool begins_with_a_number(std::string_view line);

// The first line from index `from` on that begins with a number, counted from 1, or 0 when
// there is none: after the values that a file's header calls for, the line from which
// values are left unread.
std::size_t first_line_with_a_number(const TextSource& source, std::size_t from);

}  // namespace kovra::lowestoft
