/*
 * Turns the text of a transition file into the factor matrix or mortality blocks that a layout
 * asks for. parse_transition_file() first decides from the layout whether a file is needed at all
 * and refuses a blank text. It then drives one TextReader through read_rows(), a row per line,
 * skipping what each row leaves on its line. A TextReadError from any read ends the parse as one
 * failure naming the file. read_transition_file() only checks and loads the file before handing
 * its text on.
 */
#include "dataset/transition_file.h"

#include <filesystem>
#include <system_error>

#include "dataset/messages.h"
#include "dataset/text_reader.h"

namespace qel {

namespace {

// A transition file holds a few numbers per year and class; anything this large is not one.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// The changes of such a result stay empty; only its status is set.
TransitionFileResult failure(std::string detail) {
    TransitionFileResult r;
    r.status =
        FileResult::failure(kErroneousTransitionFile, kHelpTransitionFile, std::move(detail));
    return r;
}

// One row of g numbers per line, `rows` lines, into m. The numbers are factors or
// fishing mortalities, none of which is below 0: such a number is refused with
// `negative_reason`.
void read_rows(TextReader& in, Matrix& m, int rows, int gears, const std::string& negative_reason) {
    for (int i = 0; i < rows; ++i) {
        // All g values of a row are read before the skip, so a row may span lines, and only the
        // line holding its last value is cut.
        for (int j = 0; j < gears; ++j) m.at(i, j) = in.read_non_negative_double(negative_reason);
        in.skip_rest_of_line();
    }
}

}  // namespace

bool needs_transition_file(FChange f_change, ChangeYears apply) {
    return f_change == FChange::modify || apply == ChangeYears::each_year;
}

TransitionFileResult parse_transition_file(std::string_view text, const std::string& file_name,
                                           const TransitionFileLayout& layout) {
    TransitionFileResult result;
    // When no file is needed, the result is ok and its changes are empty.
    if (!needs_transition_file(layout.f_change, layout.apply)) return result;
    // Checked before reading so that an empty file is not read as zeros counted as missing.
    if (is_blank_text(text)) return failure(empty_file_detail(file_name));
    TextReader in(text);
    TransitionChanges& changes = result.changes;
    try {
        if (layout.f_change == FChange::multiply) {
            changes.factors = Matrix(layout.years, layout.gears);
            read_rows(in, changes.factors, layout.years, layout.gears, "is a negative factor");
        } else {
            // With the changes in the first year, one block is read whatever the number of years.
            const int blocks = layout.apply == ChangeYears::each_year ? layout.years : 1;
            for (int b = 0; b < blocks; ++b) {
                Matrix block(layout.classes, layout.gears);
                read_rows(in, block, layout.classes, layout.gears,
                          "is a negative fishing mortality");
                changes.mortalities.push_back(std::move(block));
            }
        }
    } catch (const TextReadError& e) {
        return failure(e.describe(file_name));
    }
    // Skipping runs only after a successful read, so first_value_not_read covers the lines after
    // the last row; a failure carries no counts.
    in.skip_rest_of_text();
    result.missing_values = in.missing();
    result.first_value_not_read = in.first_value_not_read();
    return result;
}

TransitionFileResult read_transition_file(const std::string& path,
                                          const TransitionFileLayout& layout) {
    if (!needs_transition_file(layout.f_change, layout.apply)) return {};
    if (path.empty()) return failure("no transition file was chosen");
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked here so that a file too large gets its own message, where
    // read_text_file() would only say it cannot be read. A file_size error is left for
    // read_text_file() to report.
    if (!ec && size > kMaxFileBytes)
        return failure(path + ": the file is too large for a transition file");
    std::string text;
    if (!read_text_file(path, text, kMaxFileBytes))
        return failure(path + ": the file cannot be read");
    return parse_transition_file(text, path, layout);
}

}  // namespace qel
