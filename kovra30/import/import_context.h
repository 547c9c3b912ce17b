// What the stages of one import share: the index file's folder, the text window, the
// years seen so far, and the last "No errors in reading file:" line.
#pragma once

#include <climits>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lowestoft_records.h"
#include "report/text_output.h"
#include "text_source.h"

namespace kovra::lowestoft {

inline constexpr std::string_view kYearRangeLabel = "Year range incorrect: ";
inline constexpr std::string_view kAgeRangeLabel = "Age range incorrect: ";

// The years of all files of a data set, so that no file can stretch the arrays beyond a
// sensible number of years.
class YearSpan {
  public:
    // Checks first <= last, both within the year limits, and the span of everything
    // seen so far; a failure names `who` (a file, or a file and a fleet) and the line.
    void include(int first, int last, const std::string& who, std::size_t line);
    int first() const { return lo_; }
    int last() const { return hi_; }

  private:
    int lo_ = INT_MAX;
    int hi_ = INT_MIN;
};

// Checks 0 <= first <= last <= the largest age.
void check_ages(int first, int last, const std::string& who, std::size_t line);

struct ImportContext {
    std::filesystem::path folder;  // the index file's folder
    TextOutput& out;
    YearSpan years;
    std::string last_message;  // the last "No errors in reading file:" line

    // Writes the "No errors in reading file:" line of a file and keeps it.
    void report_read_ok(const std::string& file_name);
};

// A present value of an index series, and where it was read, for the messages.
struct IndexCell {
    double* value;
    std::size_t line;  // counted from 1
    int age;           // -1 for a biomass index
    int year;
};

// Divides the values of one series by their mean, summed in the order of `cells`;
// false when they are all zero, which leaves them as they are. When the sum, the mean
// or a divided value cannot be represented, the import ends with a read error that
// names `file_name`, the line and the value (`value_name` of `series_name`).
bool standardise_series(const std::vector<IndexCell>& cells, const std::string& file_name,
                        const std::string& series_name, std::string_view value_name);

// Writes the line of an optional file (a TuningSet or a BiomassSet): `found_label` and its
// name, or `absent_line` when it is absent, followed by the line that names what the
// index file gave when nothing exists under that name.
template <class OptionalSet>
void announce_optional_file(const OptionalSet& set, std::string_view absent_line,
                            std::string_view found_label, TextOutput& out) {
    if (!set.absent()) {
        out.text(std::string(found_label) + set.file_name);
        return;
    }
    out.text(absent_line);
    if (!set.missing.name.empty()) out.text(set.missing.text());
}

// Reads a file named in the index file, or ends the import with a read error.
TextSource load_source(const std::filesystem::path& folder, const std::string& name);

}  // namespace kovra::lowestoft
