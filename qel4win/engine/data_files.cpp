/*
 * Reads and writes the two plain-text input files of an assessment: the data file, with a header
 * and a class-by-gear frequency table, and the parameter file, with growth, weight, mortality,
 * catch, gear and class values. Each reader loads the whole file into memory and walks it with
 * TokenReader. TokenReader pulls blank-separated tokens and lets the caller drop the rest of a
 * line. A malformed token raises the local FormatError, which the parse functions turn into a
 * FileResult failure. The formatters build CR LF text in the field order the parsers expect, and
 * write_text_file saves it through a temporary file that is renamed over the target.
 */
#include "data_files.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "messages.h"
#include "number_format.h"

namespace qel {

namespace {

// Longest token accepted as a real; a longer run of non-blank characters is a format error and is
// never handed to from_chars.
constexpr std::size_t kMaxRealToken = 64;
// Longest token accepted as an integer, with the same rule as the real limit above.
constexpr std::size_t kMaxIntegerToken = 32;
// Data and parameter files are a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
// Written files end each line with CR LF. The readers also accept LF alone, since lines are split
// on LF and read_line drops a trailing CR.
constexpr const char* kLineEnd = "\r\n";
// Third line of every parameter file written: a negative switch, so that each class
// line carries its own natural mortality.
constexpr const char* kPerClassMortalitySwitch = "  -0.150";

// Thrown by TokenReader on a bad or overlong token and caught inside the parse functions of this
// file, which turn it into a FileResult.
struct FormatError {};

// CR and LF count as blanks, so a token search crosses line ends and a number may stand directly
// before its line end.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Forward-only cursor over text it does not own: tokens are views into text_, so the text must
// outlive the reader. A token asked for at the end of the text reads as 0, as a Pascal read does.
class TokenReader {
  public:
    explicit TokenReader(std::string_view text) : text_(text) {}

    std::string read_line() {
        const auto end = text_.find('\n', pos_);
        // On a last line with no LF, end is npos and substr takes the rest of the text. For
        // example, "T\r\n5" gives the line "T" and leaves pos_ at the '5'.
        std::string line(text_.substr(pos_, end == std::string_view::npos ? end : end - pos_));
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }

    // Skips what is left of the current line, its line end included.
    void skip_rest_of_line() {
        const auto end = text_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    }

    long double read_real() {
        const std::string_view token = next_token(kMaxRealToken);
        // End of text gives 0 rather than an error, so missing trailing values load as zeros.
        if (token.empty()) return 0;
        long double v = 0;
        const auto r = std::from_chars(token.data(), token.data() + token.size(), v,
                                       std::chars_format::general);
        // The whole token must be consumed: "1.5x" fails because r.ptr stops at 'x'. Spellings of
        // infinity or NaN that from_chars accepts are refused by isfinite, and an out-of-range
        // value fails through r.ec.
        if (r.ec != std::errc() || r.ptr != token.data() + token.size() || !std::isfinite(v))
            throw FormatError{};
        return v;
    }

    int read_integer() {
        const std::string_view token = next_token(kMaxIntegerToken);
        if (token.empty()) return 0;
        int v = 0;
        // Base-10 integer only: "3.0" fails because parsing stops at the '.'.
        const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
        if (r.ec != std::errc() || r.ptr != token.data() + token.size()) throw FormatError{};
        return v;
    }

  private:
    // The next run of non-blank characters, with a leading "+" dropped; empty at the
    // end of the text.
    std::string_view next_token(std::size_t max_length) {
        while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !is_blank(text_[pos_])) ++pos_;
        std::string_view token = text_.substr(start, pos_ - start);
        if (token.size() > max_length) throw FormatError{};
        // from_chars rejects a leading '+', so it is dropped, and "+2.5" becomes "2.5". "+-1" and
        // a lone "+" are kept as they are and then fail to parse.
        if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
        return token;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The size is checked before opening, so a missing or oversized file is refused without being
// read. On any failure it returns false and leaves `text` as it was.
bool read_whole_file(const std::string& path, std::string& text) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    text = buffer.str();
    return true;
}

}  // namespace

FileResult parse_data_file(std::string_view text, AssessmentData& d) {
    // Every failure of this parse reports the same message and help context.
    const FileResult erroneous = FileResult::failure(kErroneousDataFile, kHelpDataFile);
    TokenReader in(text);
    try {
        // The header goes into locals and reaches d only after the limits check, so a bad header
        // leaves the data set as it was.
        std::string title = in.read_line();
        const int n = in.read_integer();
        const int g = in.read_integer();
        const int class_code = in.read_integer();
        const long double lo_limit = in.read_real();
        const long double class_int = in.read_real();
        const int plus_class = in.read_integer();
        // Anything after the sixth header value on that line is ignored.
        in.skip_rest_of_line();
        // Zero classes or gears pass here; validate_data_set refuses them later with code 9.
        if (n < 0 || g < 0 || n > kMaxClasses || g > kMaxGears) return erroneous;
        d.title = std::move(title);
        d.num_classes = n;
        d.num_gears = g;
        d.class_code = static_cast<ClassCode>(class_code);
        d.lo_limit = lo_limit;
        d.class_int = class_int;
        d.plus_class = static_cast<PlusClass>(plus_class);
    } catch (const FormatError&) {
        return erroneous;
    }
    // The arrays are re-created for the new header before the frequencies are read into them. From
    // here on the old data set is gone, so a later error clears data_loaded instead of restoring
    // anything.
    create_data_structure(d);
    try {
        // One line per class with one value per gear. Extra values on a line are skipped. A short
        // line takes its missing values from the next line, because read_real crosses line ends,
        // and the rest of that next line is then skipped.
        for (int i = 0; i < d.num_classes; ++i) {
            for (int j = 0; j < d.num_gears; ++j)
                d.frequency.at(i, j) = static_cast<double>(in.read_real());
            in.skip_rest_of_line();
        }
    } catch (const FormatError&) {
        d.data_loaded = false;
        return erroneous;
    }
    d.data_loaded = true;
    return {};
}

FileResult read_data_file(const std::string& path, AssessmentData& d) {
    std::string text;
    if (!read_whole_file(path, text)) return FileResult::failure(kErroneousDataFile, kHelpDataFile);
    return parse_data_file(text, d);
}

// Fields are read in file order: Linf k t0; a b; the mortality switch; Fterm; total catch; one
// value per gear; then one line per class. Each value is stored in d as soon as it is read, so an
// error part way leaves the earlier fields changed.
FileResult parse_parameter_file(std::string_view text, AssessmentData& d) {
    TokenReader in(text);
    try {
        d.Linf = in.read_real();
        d.k = in.read_real();
        d.t0 = in.read_real();
        in.skip_rest_of_line();
        d.a = in.read_real();
        d.b = in.read_real();
        in.skip_rest_of_line();
        // A negative switch means each class line holds its M after its maturity. Otherwise the
        // switch itself becomes M for every class; for example, a switch of 0.2 sets every M to
        // 0.2 and each class line is read for maturity only.
        const long double mortality_switch = in.read_real();
        in.skip_rest_of_line();
        d.Fterm = in.read_real();
        in.skip_rest_of_line();
        d.total_catch = in.read_real();
        in.skip_rest_of_line();
        // The gear line is stored as percentages when a total catch is given and as factors when
        // it is 0. format_parameter_file makes the same choice, so a saved file reads back into
        // the same vector.
        Vector& gear_values = d.total_catch != 0 ? d.gear_percent : d.gear_factor;
        for (int j = 0; j < d.num_gears; ++j)
            gear_values.at(j) = static_cast<double>(in.read_real());
        // This check follows the loop, so a gear vector that does not exist is reported even when
        // num_gears is 0 and the loop touched nothing.
        if (!gear_values.created()) throw ArrayError("no gear values");
        in.skip_rest_of_line();
        // The class arrays are checked before the loop, so their absence is an error even with
        // zero classes.
        if (!d.maturity.created() || !d.M.created()) throw ArrayError("no class values");
        for (int i = 0; i < d.num_classes; ++i) {
            d.maturity.at(i) = static_cast<double>(in.read_real());
            if (mortality_switch < 0)
                d.M.at(i) = static_cast<double>(in.read_real());
            else
                d.M.at(i) = static_cast<double>(mortality_switch);
            in.skip_rest_of_line();
        }
    } catch (const FormatError&) {
        return FileResult::failure(kErroneousParameterFile, kHelpParameterFile);
    } catch (const ArrayError&) {
        // Array errors get the same message as format errors.
        return FileResult::failure(kErroneousParameterFile, kHelpParameterFile);
    }
    return {};
}

FileResult read_parameter_file(const std::string& path, AssessmentData& d) {
    std::string text;
    if (!read_whole_file(path, text))
        return FileResult::failure(kErroneousParameterFile, kHelpParameterFile);
    return parse_parameter_file(text, d);
}

// The header is written in the order parse_data_file reads it. Each frequency is followed by a
// space, so every row ends with a blank before CR LF, which the reader ignores.
std::string format_data_file(const AssessmentData& d) {
    std::string out = d.title + kLineEnd;
    out += std::to_string(d.num_classes) + " " + std::to_string(d.num_gears) + " " +
           std::to_string(d.class_code) + " " + file_field_text(d.lo_limit, 8, 5) + " " +
           file_field_text(d.class_int, 8, 5) + " " + std::to_string(d.plus_class) + kLineEnd;
    for (int i = 0; i < d.num_classes; ++i) {
        for (int j = 0; j < d.num_gears; ++j) out += long_real_text(d.frequency.at(i, j)) + " ";
        out += kLineEnd;
    }
    return out;
}

// Always writes the negative switch, so each class line carries maturity and M, and the file reads
// back with per-class mortality whatever the values of M.
std::string format_parameter_file(const AssessmentData& d) {
    std::string out;
    out += file_field_text(d.Linf, 8, 3) + " " + file_field_text(d.k, 8, 5) + " " +
           file_field_text(d.t0, 8, 5) + kLineEnd;
    out += file_field_text(d.a, 8, 5) + " " + file_field_text(d.b, 8, 5) + kLineEnd;
    out += std::string(kPerClassMortalitySwitch) + kLineEnd;
    out += file_field_text(d.Fterm, 8, 5) + kLineEnd;
    out += long_real_text(d.total_catch) + kLineEnd;
    // Same choice as in the parser: percentages when a total catch is given, factors when it is 0.
    const Vector& gear_values = d.total_catch != 0 ? d.gear_percent : d.gear_factor;
    for (int j = 0; j < d.num_gears; ++j) out += long_real_text(gear_values.at(j)) + " ";
    out += kLineEnd;
    for (int i = 0; i < d.num_classes; ++i)
        out += long_real_text(d.maturity.at(i)) + " " + long_real_text(d.M.at(i)) + kLineEnd;
    return out;
}

// The temporary name starts with a dot and ends in a random_device number, which makes it unlikely
// that two writes to the same path share a temporary file.
FileResult write_text_file(const std::string& path, const std::string& content) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::random_device rd;
    // The temporary file sits in the target's folder, so the final rename stays on one filesystem.
    const fs::path temp =
        target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(rd()));
    // Every failure path removes the temporary file, ignoring any error from that, and reports the
    // reason after the path.
    const auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return FileResult::failure("Cannot write the file " + path + ": " + why);
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("it cannot be created");
        out << content;
        // Flushing before the check makes buffered write errors show on the stream state.
        out.flush();
        if (!out) return fail("writing failed");
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, so the old file stays in place until
    // this single step succeeds.
    fs::rename(temp, target, ec);
    if (ec) return fail(ec.message());
    return {};
}

}  // namespace qel
