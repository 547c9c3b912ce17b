/*
 * Hands out the numbers of an in-memory text one token at a time and counts lines as it passes LF,
 * CR LF, runs of CRs before an LF, or lone CRs. Every read goes through next_token(), which skips
 * blanks and line ends with pass_line_end() and line_end_length(), so line_ stays the line of the
 * last token. The typed readers then parse with from_chars and throw TextReadError carrying line_
 * and the token as written. skip_rest_of_line() shares pos_ and line_ with the readers and records
 * only the first skipped number in not_read_. The reader keeps a string_view, so the text it was
 * built from must outlive it.
 */
#include "dataset/text_reader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace qel {

namespace {

// The longest token accepted for a real or an integer. A longer token is refused before it is
// parsed, and shown_token() cuts at the real length too.
constexpr std::size_t kMaxRealToken = 64;
constexpr std::size_t kMaxIntegerToken = 32;

constexpr const char* kLineEndCharacters = "\r\n";

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || is_line_end(c);
}

// The text after its byte-order mark of UTF-8, which some editors put at the start of a
// file.
std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
    return text;
}

// A token as it is told: cut short when longer than any number read.
std::string shown_token(std::string_view token) {
    if (token.size() > kMaxRealToken) return std::string(token.substr(0, kMaxRealToken)) + "...";
    return std::string(token);
}

// Whether `token` is a number, as read_real() takes it or refuses it as out of range.
bool is_number(std::string_view token) {
    // Drops a "+" as next_token() does, but keeps "+-" whole so that it fails to parse. A lone "+"
    // also stays and fails.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    if (token.empty()) return false;
    long double v = 0;
    const auto r =
        std::from_chars(token.data(), token.data() + token.size(), v, std::chars_format::general);
    if (r.ptr != token.data() + token.size()) return false;
    // An out-of-range token still counts as a number, so "1e99999" after the last value read is
    // kept as skipped rather than taken for a note. nan and inf parse but are not finite, so they
    // count as notes.
    return r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && std::isfinite(v));
}

}  // namespace

TextReader::TextReader(std::string_view text) : text_(without_byte_order_mark(text)) {}

std::string TextReadError::describe(const std::string& file_name) const {
    return file_name + ", line " + std::to_string(line) + ": \"" + token + "\" " + reason;
}

std::size_t TextReader::line_end_length(std::size_t at) {
    // An LF is one character on its own. A CR below lone_crs_end_ lies in a run already scanned
    // and found to have no LF after it. For "a\r\r\rb", the first CR scans up to 'b', sets
    // lone_crs_end_ past the third CR and returns 1; the next two CRs return 1 at once.
    if (text_[at] == '\n' || at < lone_crs_end_) return 1;
    std::size_t end = at;
    while (end < text_.size() && text_[end] == '\r') ++end;
    // For CR CR LF with at on the first CR, end stops on the LF two further on and this returns 3,
    // so the whole run ends a single line.
    if (end < text_.size() && text_[end] == '\n') return end + 1 - at;
    // Every CR of this run ends a line of its own; the run is not looked through again.
    lone_crs_end_ = end;
    return 1;
}

void TextReader::pass_line_end(std::size_t at) {
    // npos means no line end is left: the cursor goes to the end without counting a line.
    if (at == std::string_view::npos) {
        pos_ = text_.size();
    } else {
        pos_ = at + line_end_length(at);
        ++line_;
    }
}

std::string TextReader::read_line() {
    const auto end = text_.find_first_of(kLineEndCharacters, pos_);
    // With npos as the count, substr takes the rest of the text.
    std::string line(text_.substr(pos_, end == std::string_view::npos ? end : end - pos_));
    pass_line_end(end);
    return line;
}

void TextReader::skip_rest_of_line() {
    const auto end = text_.find_first_of(kLineEndCharacters, pos_);
    // Once a skipped number has been recorded, later lines are only passed over, not inspected.
    if (!not_read_) {
        const std::string_view rest =
            text_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
        std::size_t start = 0;
        while (start < rest.size() && is_blank(rest[start])) ++start;
        std::size_t stop = start;
        while (stop < rest.size() && !is_blank(rest[stop])) ++stop;
        const std::string_view first = rest.substr(start, stop - start);
        // Only a first token that is_number() accepts is recorded. A line that begins with a word
        // is a note and leaves not_read_ empty, so a number on a later line can still be the first
        // recorded.
        if (is_number(first)) not_read_ = SkippedValue{line_, shown_token(first)};
    }
    pass_line_end(end);
}

// Each call passes one line end, or moves to the end of the text when none is left, so the loop
// always ends.
void TextReader::skip_rest_of_text() {
    while (pos_ < text_.size()) skip_rest_of_line();
}

std::string_view TextReader::next_token(std::size_t max_length, std::string& shown) {
    // Line ends among the leading blanks go through pass_line_end() so that line_ counts them;
    // this is how blank lines between numbers are passed.
    while (pos_ < text_.size() && is_blank(text_[pos_])) {
        if (is_line_end(text_[pos_]))
            pass_line_end(pos_);
        else
            ++pos_;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !is_blank(text_[pos_])) ++pos_;
    std::string_view token = text_.substr(start, pos_ - start);
    // Length is checked before the token is copied or parsed, so an overlong run is reported cut
    // to max_length followed by "...".
    if (token.size() > max_length)
        throw TextReadError{line_, std::string(token.substr(0, max_length)) + "...",
                            "is too long for a number"};
    shown = std::string(token);
    // A non-blank run has at least one character, so only the end of the text gives an empty
    // token. missing_ counts each such read.
    if (token.empty()) ++missing_;
    // from_chars takes no "+", so it is dropped here, while `shown` keeps the token as written.
    // "+-1" keeps its "+" and fails to parse.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
    return token;
}

long double TextReader::read_real() {
    std::string shown;
    return read_real(shown);
}

long double TextReader::read_real(std::string& shown) {
    const std::string_view token = next_token(kMaxRealToken, shown);
    // The end of the text reads as 0, already counted in missing_.
    if (token.empty()) return 0;
    long double v = 0;
    const auto r =
        std::from_chars(token.data(), token.data() + token.size(), v, std::chars_format::general);
    // A value beyond long double's range is refused here. One that fits a long double but not a
    // double is left for read_double() to refuse.
    if (r.ec == std::errc::result_out_of_range)
        throw TextReadError{line_, shown, "is out of range"};
    // A parse that stops short ("0.5.1" stops at the second ".") or that yields nan or an infinity
    // is not a number.
    if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(v))
        throw TextReadError{line_, shown, "is not a number"};
    return v;
}

double TextReader::read_double() {
    std::string shown;
    return read_double(shown);
}

double TextReader::read_double(std::string& shown) {
    // Any stored value that is not finite is refused as out of range, with the token as written.
    const double stored = static_cast<double>(read_real(shown));
    if (!std::isfinite(stored)) throw TextReadError{line_, shown, "is out of range"};
    return stored;
}

double TextReader::read_non_negative_double(const std::string& negative_reason) {
    std::string shown;
    const double v = read_double(shown);
    // "-0" passes, since -0.0 < 0 is false. "-1e-300" is below 0 and is refused.
    if (v < 0) throw TextReadError{line_, shown, negative_reason};
    return v;
}

int TextReader::read_integer() {
    std::string shown;
    // Integers get the shorter token limit.
    const std::string_view token = next_token(kMaxIntegerToken, shown);
    if (token.empty()) return 0;
    int v = 0;
    const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    const bool whole = r.ptr == token.data() + token.size();
    // Out of range is reported only when the whole token parsed. The leading "-" picks which limit
    // the message names.
    if (whole && r.ec == std::errc::result_out_of_range)
        throw TextReadError{line_, shown,
                            token.front() == '-'
                                ? "is too small: the smallest whole number is " +
                                      std::to_string(std::numeric_limits<int>::min())
                                : "is too large: the largest whole number is " +
                                      std::to_string(std::numeric_limits<int>::max())};
    // A partial parse, such as "12.5" stopping at ".", is not a whole number.
    if (r.ec != std::errc() || !whole) throw TextReadError{line_, shown, "is not a whole number"};
    return v;
}

bool is_blank_text(std::string_view text) {
    // The mark is handled as the constructor handles it, so a file holding only the mark counts as
    // blank.
    for (char c : without_byte_order_mark(text))
        if (!is_blank(c)) return false;
    return true;
}

std::string empty_file_detail(const std::string& file_name) {
    return file_name + ": the file is empty";
}

// file_size fails for a missing file, and a size above max_bytes is refused before any buffer is
// allocated.
bool read_text_file(const std::string& path, std::string& text, std::uintmax_t max_bytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > max_bytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read straight into the text: a large file is held once, not twice.
    std::string read(static_cast<std::size_t>(size), '\0');
    in.read(read.data(), static_cast<std::streamsize>(read.size()));
    // Only a hard error fails. A short read leaves only failbit and eofbit set, and the resize
    // keeps what was read.
    if (in.bad()) return false;
    read.resize(static_cast<std::size_t>(in.gcount()));
    text = std::move(read);
    return true;
}

}  // namespace qel
