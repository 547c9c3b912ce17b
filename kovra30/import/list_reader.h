// Free-format reading of the Lowestoft files, in the manner of Fortran list-directed
// input.
//
// Text lines (titles, series names) are taken whole: the first 255 characters, trailing
// blanks and tabs dropped. A value read starts on a new line, passes over blank lines,
// and takes its items from that one line; whatever follows the items it needs is not
// looked at (this is how plus-group columns and trailing comments are passed over).
//
// What a value line may hold:
//   - items separated by blanks, tabs, or one comma with or without blanks around it;
//   - numbers in Fortran spellings: 12, -3, +5, 0.25, .5, 5., 1.2E-3, 1.2D-3;
//   - a repeat count, r*v, standing for r copies of v;
//   - words for headings, bare or enclosed in ' or " (then they may hold blanks).
// What is refused, as a read error that names the line:
//   - a line that ends before the read has all its items;
//   - an empty item (two commas, a leading comma, r* without a value) and a slash: in
//     Fortran these leave the target as it was, so a faulty file could pass its checks
//     on values left from an earlier import;
//   - NaN, Inf and numbers outside the range of a double;
//   - a number with a fraction or exponent where a whole number is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text_source.h"

namespace kovra::import {

inline constexpr std::size_t kMaxTextLength = 255;

// The items of one value line, taken in order.
class ValueLine {
  public:
    ValueLine(const TextSource& source, std::size_t line_index);

    int integer();
    double real();
    std::string word();
    // Counted from 1, as an editor shows it.
    std::size_t line_number() const { return index_ + 1; }

  private:
    std::string_view next_item();
    std::string_view next_raw_token();
    [[noreturn]] void fail(const std::string& what) const;

    const TextSource* source_;
    std::size_t index_;
    std::string_view text_;
    std::size_t pos_ = 0;
    bool after_value_ = false;
    int items_taken_ = 0;
    long long repeat_left_ = 0;
    std::string_view repeat_value_;
};

class ListReader {
  public:
    explicit ListReader(const TextSource& source, std::size_t first_line = 0)
        : source_(&source), next_(first_line) {}

    // Index (from 0) of the next line to be read.
    std::size_t position() const { return next_; }

    std::string text_line();
    ValueLine value_line();
    void skip_value_line() { value_line(); }

  private:
    [[noreturn]] void end_of_file() const;

    const TextSource* source_;
    std::size_t next_;
};

// True when the line holds nothing but blanks.
bool is_blank_line(std::string_view line);

}  // namespace kovra::import
