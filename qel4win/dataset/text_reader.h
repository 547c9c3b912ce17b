// Reading the program's plain text files (data, parameter and transition files) as a
// Pascal text read does: before each number blanks, tabs and line ends are skipped, so
// the numbers of a line may continue on the following lines; a number is the run of
// characters up to the next blank, tab or line end, with "." as decimal mark whatever
// the user's locale; reading at the end of the text gives 0; a token that is not a
// number is an error. A line ends with LF, CR LF or a CR alone (the text files of old
// Macs); CRs before an LF make one line end with it, so CR CR LF ends one line. A
// byte-order mark of UTF-8 at the start of a text is no part of it.
//
// What a file holds beyond the numbers read is skipped: the rest of a line after its
// numbers, and the lines after the last one read. Where that rest begins with a number,
// it holds values not read, and the reader keeps the first of them to be told; where it
// begins with anything else, it is a note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

// A value that could not be read: the line it stands on (from 1), the token as it
// stands (cut short when too long) and why it was refused ("is not a number").
struct TextReadError {
    int line = 0;
    std::string token;
    std::string reason;

    // "<file_name>, line <line>: "<token>" <reason>".
    std::string describe(const std::string& file_name) const;
};

// A value that was not read: the line it stands on (from 1) and the value as it stands
// (cut short when too long).
struct SkippedValue {
    int line = 0;
    std::string token;

    friend bool operator==(const SkippedValue&, const SkippedValue&) = default;
};

class TextReader {
  public:
    explicit TextReader(std::string_view text);

    // The rest of the current line, its line end dropped.
    std::string read_line();
    // Skips what is left of the current line, its line end included.
    void skip_rest_of_line();
    // Skips the lines left, each as skip_rest_of_line() does.
    void skip_rest_of_text();
    // The first value that was skipped, if any.
    const std::optional<SkippedValue>& first_value_not_read() const { return not_read_; }

    // The next number (a leading "+" allowed); 0 at the end of the text. Throw
    // TextReadError for a token that is not one.
    long double read_real();
    // A number to be kept in a double: one beyond a double's range is refused too.
    double read_double();
    // The same for a number that cannot be negative: one below 0 is refused with
    // `negative_reason` ("is a negative factor").
    double read_non_negative_double(const std::string& negative_reason);
    // A whole number that an int holds; one beyond that range is refused as too large (or
    // too small), naming the largest (or smallest) whole number.
    int read_integer();

    // Numbers asked for at the end of the text, read as 0.
    int missing() const { return missing_; }
    // The line (from 1) that the reader is in: after a read, the line of the number read.
    int line() const { return line_; }

  private:
    // read_real() and read_double(), keeping the token as it stands in `shown`.
    long double read_real(std::string& shown);
    double read_double(std::string& shown);
    // The next run of non-blank characters, the leading "+" of a number dropped; empty
    // at the end of the text.
    std::string_view next_token(std::size_t max_length, std::string& shown);
    // The length of the line end that begins at `at` (a CR or an LF).
    std::size_t line_end_length(std::size_t at);
    // Moves past the line end at `at` into the next line; npos: to the end of the text.
    void pass_line_end(std::size_t at);

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int missing_ = 0;
    std::optional<SkippedValue> not_read_;
    // The CRs before this position that line_end_length() found to end a line each.
    std::size_t lone_crs_end_ = 0;
};

// Whether `text` holds nothing but blanks, tabs and line ends (after a byte-order mark),
// as an empty file does: the readers refuse such a file as empty rather than read zeros
// from it.
bool is_blank_text(std::string_view text);
// What a reader says of such a file: "<file_name>: the file is empty".
std::string empty_file_detail(const std::string& file_name);

// Reads the whole file at `path` into `text`; false when it cannot be read or is larger
// than `max_bytes`.
bool read_text_file(const std::string& path, std::string& text, std::uintmax_t max_bytes);

}  // namespace qel
