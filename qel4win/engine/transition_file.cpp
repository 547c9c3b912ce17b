/*
 * Reads the transition file that supplies F changes for the projection years: rows of multiplying
 * factors by year and gear, or one or more class-by-gear blocks of mortalities. The
 * TransitionFileLayout decides how many numbers are read and in what shape. NumberReader pulls
 * blank-separated reals while counting lines, and turns a bad token into a ReadError.
 * parse_transition_file reports that error with the file name, line and token. Values asked for
 * past the end of the text read as 0 and are counted in missing_values instead of failing.
 */
#include "transition_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "messages.h"

namespace qel {

namespace {

constexpr std::size_t kMaxRealToken = 64;
// A transition file holds a few numbers per year and class; anything this large is not one.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// A value that could not be read, with the line it stands on.
struct ReadError {
    // Line of the token, counted from 1.
    int line;
    std::string token;
    const char* reason;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads reals as a Pascal text read does, keeping count of the line it is on.
class NumberReader {
  public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // Skips what is left of the current line, its line end included.
    void skip_rest_of_line() {
        // The line count goes up only when an LF is passed, so at the end of the text line_ stays
        // on the last line.
        const auto end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            pos_ = text_.size();
        } else {
            pos_ = end + 1;
            ++line_;
        }
    }

    // The next number; 0 at the end of the text.
    double read_real() {
        // Blank skipping counts each LF, so a token's line is right even when a row's values spill
        // onto later lines.
        while (pos_ < text_.size() && is_blank(text_[pos_])) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_blank(text_[pos_])) ++pos_;
        std::string_view token = text_.substr(start, pos_ - start);
        // At the end of the text the read gives 0 and is counted; the caller decides what to make
        // of missing().
        if (token.empty()) {
            ++missing_;
            return 0;
        }
        // The token in the message is cut to its first 64 characters followed by "...".
        if (token.size() > kMaxRealToken)
            throw ReadError{line_, std::string(token.substr(0, kMaxRealToken)) + "...",
                            "is too long for a number"};
        // Keeps the token as written, '+' included, for the message.
        const std::string shown(token);
        if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
        long double v = 0;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), v,
                                       std::chars_format::general);
        // Tested before the general failure, so "1e99999" is reported as out of range rather than
        // as not a number.
        if (r.ec == std::errc::result_out_of_range)
            throw ReadError{line_, shown, "is out of range"};
        if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(v))
            throw ReadError{line_, shown, "is not a number"};
        // A value that fits long double can still overflow double where long double is wider; for
        // example, 1e400 becomes infinity here and is refused.
        const double stored = static_cast<double>(v);
        if (!std::isfinite(stored)) throw ReadError{line_, shown, "is out of range"};
        return stored;
    }

    // Numbers asked for at the end of the text.
    int missing() const { return missing_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int missing_ = 0;
};

TransitionFileResult failure(std::string detail) {
    TransitionFileResult r;
    r.status = FileResult::failure(kErroneousTransitionFile, kHelpTransitionFile);
    r.detail = std::move(detail);
    return r;
}

// One row of g numbers per line, `rows` lines, into m.
void read_rows(NumberReader& in, Matrix& m, int rows, int gears) {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < gears; ++j) m.at(i, j) = in.read_real();
        in.skip_rest_of_line();
    }
}

}  // namespace

bool needs_transition_file(FChange f_change, ChangeYears apply) {
    // A file is needed to modify mortalities or to apply changes each year; multiplying without
    // changes each year needs none.
    return f_change == FChange::modify || apply == ChangeYears::each_year;
}

TransitionFileResult parse_transition_file(std::string_view text, const std::string& file_name,
                                           const TransitionFileLayout& layout) {
    TransitionFileResult result;
    // No file needed: an ok result with empty changes, whatever the text holds.
    if (!needs_transition_file(layout.f_change, layout.apply)) return result;
    NumberReader in(text);
    TransitionChanges& changes = result.changes;
    try {
        // Multiply here always comes with changes each year, so it reads one line of gear factors
        // per year. Otherwise there is one block per year when changes apply each year, else one
        // block. For example, 3 years, 5 classes and 2 gears each year give 3 blocks of 5 lines of
        // 2 values.
        if (layout.f_change == FChange::multiply) {
            changes.factors = Matrix(layout.years, layout.gears);
            read_rows(in, changes.factors, layout.years, layout.gears);
        } else {
            const int blocks = layout.apply == ChangeYears::each_year ? layout.years : 1;
            for (int b = 0; b < blocks; ++b) {
                Matrix block(layout.classes, layout.gears);
                read_rows(in, block, layout.classes, layout.gears);
                changes.mortalities.push_back(std::move(block));
            }
        }
    } catch (const ReadError& e) {
        return failure(file_name + ", line " + std::to_string(e.line) + ": \"" + e.token + "\" " +
                       e.reason);
    }
    // Only a successful read reaches this point, so the count covers every value the layout asked
    // for.
    result.missing_values = in.missing();
    return result;
}

TransitionFileResult read_transition_file(const std::string& path,
                                          const TransitionFileLayout& layout) {
    if (!needs_transition_file(layout.f_change, layout.apply)) return {};
    // The layout is checked first, so an empty path is an error only when a file is needed.
    if (path.empty()) return failure("no transition file was chosen");
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return failure(path + ": the file cannot be read");
    if (size > kMaxFileBytes)
        return failure(path + ": the file is too large for a transition file");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // A file that failed to open and one that failed while being read end here with the same
    // message.
    if (!in || in.bad()) return failure(path + ": the file cannot be read");
    return parse_transition_file(buffer.str(), path, layout);
}

}  // namespace qel
