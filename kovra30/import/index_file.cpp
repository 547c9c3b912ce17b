#include "index_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "import_error.h"
#include "list_reader.h"

namespace kovra::lowestoft {
namespace {

constexpr int kFirstCatchLine = 3;
constexpr int kFirstOptionalLine = 13;
constexpr int kNumOptionalFiles = 5;
constexpr std::size_t kRuleLength = 66;

// Line n (from 1) of the index file as a name: its first 255 characters, trailing
// blanks dropped; false when the file has no such line.
bool name_on_line(const TextSource& index, int n, std::string& name) {
    // n counts from 1 but lines are stored from 0, hence n - 1. A line past the end returns false
    // rather than an empty name, so callers can tell an absent line from a blank one.
    if (static_cast<std::size_t>(n) > index.line_count()) return false;
    name = std::string(trim_trailing_blanks(index.line(n - 1).substr(0, kMaxTextLength)));
    return true;
}

// "None" in any case: the word for an absent file, unless a file of that name exists.
bool names_no_file(std::string_view name) {
    constexpr std::string_view kNone = "none";
    return name.size() == kNone.size() &&
           std::equal(name.begin(), name.end(), kNone.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

void read_index_file(const std::filesystem::path& path, IndexFileRecord& record,
                     CatchHeaders& catch_headers, FleetFiles& fleets, BiomassFiles& biomass,
                     ImportContext& ctx) {
    TextSource index;
    std::string reason;
    // Existence is checked first, so a missing index file gets status -2 rather than a read
    // failure.
    if (path_missing(path))
        throw ImportError(kStatusMissingFile, "No index file: " + record.file_name);
    if (!TextSource::load(path, record.file_name, index, reason))
        throw ImportError(kStatusCannotRead, "Error reading file: " + record.file_name,
                          "the file cannot be read: " + reason);

    ctx.out.text("");
    ctx.out.text(std::string(kRuleLength, '-'));
    ctx.out.text("");

    // Line 2: the code is the first character alone, as a one-digit number.
    if (index.line_count() < 2) fail_check(kIndexCodeLabel, record.file_name);
    const std::string title = utf8_text(index.line(0));
    record.title = std::string(trim_trailing_blanks(first_characters(title, kMaxTextLength)));
    const std::string_view code_line = index.line(1);
    // Only the first character counts: "1" and "12" both give code 1, while "x" or an empty line
    // gives 0 and fails.
    const char first = code_line.empty() ? ' ' : code_line[0];
    const bool digit = first >= '0' && first <= '9';
    record.code = digit ? first - '0' : 0;
    if (record.code != 1) fail_check(kIndexCodeLabel, record.file_name);

    for (int k = 1; k <= kNumCatchFiles; ++k) {
        const CatchKind& kind = catch_kinds()[k - 1];
        DataFileHeader& h = catch_headers[k - 1];
        // A catch-data line beyond the end of the index file ends the import as end of file. An
        // empty name, or one not found in the folder, ends it as a missing file.
        if (!name_on_line(index, kFirstCatchLine + k - 1, h.file_name))
            throw ImportError(kStatusEndOfFile, "End of file encountered: " + record.file_name);
        if (h.file_name.empty() || path_missing(resolve_data_file(ctx.folder, h.file_name)))
            throw ImportError(kStatusMissingFile, std::string(kind.missing_text) + h.file_name);
        ctx.out.text(std::string(kind.found_line) + h.file_name);
    }

    // Pairs each optional file's name with its missing-file record, in line order from
    // kFirstOptionalLine, so that one loop handles all five.
    const std::array<std::pair<std::string*, MissingFile*>, kNumOptionalFiles> optional = {{
        {&fleets.tuning.file_name, &fleets.tuning.missing},
        {&fleets.catchability.file_name, &fleets.catchability.missing},
        {&fleets.weighting.file_name, &fleets.weighting.missing},
        {&biomass.index.file_name, &biomass.index.missing},
        {&biomass.weights.file_name, &biomass.weights.missing},
    }};
    for (int k = 0; k < kNumOptionalFiles; ++k) {
        const auto [file_name, missing] = optional[k];
        const int line = kFirstOptionalLine + k;
        std::string name;
        *file_name = kNoFile;
        // Because the name was reset to kNoFile, an optional file with no line, an empty name or a
        // leading '*' stays absent and gets no missing record.
        if (!name_on_line(index, line, name) || name.empty() || name[0] == '*') continue;
        // An existing file is taken even when it is named None. A name that does not exist is kept
        // with its line, unless it reads None in any case.
        if (!path_missing(resolve_data_file(ctx.folder, name))) {
            *file_name = name;
        } else if (!names_no_file(name)) {
            *missing = {name, line};
        }
    }
}

}  // namespace kovra::lowestoft
