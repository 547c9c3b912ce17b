#include "index_file.h"

#include <array>
#include <string>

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
    if (static_cast<std::size_t>(n) > index.line_count()) return false;
    name = std::string(trim_trailing_blanks(index.line(n - 1).substr(0, kMaxTextLength)));
    return true;
}

}  // namespace

void read_index_file(const std::filesystem::path& path, IndexFileRecord& record,
                     CatchHeaders& catch_headers, FleetFiles& fleets, BiomassFiles& biomass,
                     ImportContext& ctx) {
    TextSource index;
    std::string reason;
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
    const char first = code_line.empty() ? ' ' : code_line[0];
    const bool digit = first >= '0' && first <= '9';
    record.code = digit ? first - '0' : 0;
    if (record.code != 1) fail_check(kIndexCodeLabel, record.file_name);

    for (int k = 1; k <= kNumCatchFiles; ++k) {
        const CatchKind& kind = catch_kinds()[k - 1];
        DataFileHeader& h = catch_headers[k - 1];
        if (!name_on_line(index, kFirstCatchLine + k - 1, h.file_name))
            throw ImportError(kStatusEndOfFile, "End of file encountered: " + record.file_name);
        if (h.file_name.empty() || path_missing(resolve_data_file(ctx.folder, h.file_name)))
            throw ImportError(kStatusMissingFile, std::string(kind.missing_text) + h.file_name);
        ctx.out.text(std::string(kind.found_line) + h.file_name);
    }

    const std::array<std::string*, kNumOptionalFiles> optional = {
        &fleets.tuning.file_name, &fleets.catchability.file_name, &fleets.weighting.file_name,
        &biomass.index.file_name, &biomass.weights.file_name};
    for (int k = 0; k < kNumOptionalFiles; ++k) {
        std::string name;
        const bool present = name_on_line(index, kFirstOptionalLine + k, name) && !name.empty() &&
                             name[0] != '*' && !path_missing(resolve_data_file(ctx.folder, name));
        *optional[k] = present ? name : kNoFile;
    }
}

}  // namespace kovra::lowestoft
