// The transition file: the changes of fishing mortality of a transition run, when they
// are not the factors typed in the transition window.
//
// Plain text of reals, read as TextReader reads (blanks, tabs or line ends between them,
// "." as decimal mark). Its content depends on the run's settings:
//   multiply, each year: one line per simulated year, in year order, with the g factors
//     of the gears;
//   modify, first year: n lines, one per class, with the g fishing mortalities of the
//     class by gear;
//   modify, each year: for each simulated year in order, n such lines.
// After the numbers a line must give, the rest of the line is skipped, so the numbers of
// a line may also continue on the following lines, and so are the lines after the last
// one the run needs; past the end of the file a missing number reads as 0, but an empty
// file is refused as empty. A token that is not a number, or one beyond the range of a
// double, is an error, and so is a negative factor or fishing mortality.
//
// The whole file is read before the run starts, so a damaged file is reported once and
// the run does not begin.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/checked_array.h"
#include "dataset/data_files.h"
#include "dataset/text_reader.h"

namespace qel {

// Changes in fishing mortalities.
enum class FChange { multiply = 1, modify = 2 };
// How to apply the changes.
enum class ChangeYears { first_year = 1, each_year = 2 };

// Every combination but multiply with all changes in the first year, whose factors come
// from the transition window.
bool needs_transition_file(FChange f_change, ChangeYears apply);

// What the run needs from the file.
struct TransitionFileLayout {
    FChange f_change = FChange::multiply;
    ChangeYears apply = ChangeYears::first_year;
    int years = 0;    // Y, simulated years
    int classes = 0;  // n
    int gears = 0;    // g
};

struct TransitionChanges {
    // Multiply, each year: Y × g factors, row y − 1 for year y.
    Matrix factors;
    // Modify: n × g fishing mortalities by class and gear; one block with changes in the
    // first year, one per year (block y − 1 for year y) with changes for each year.
    std::vector<Matrix> mortalities;
};

struct TransitionFileResult {
    // ok, or kErroneousTransitionFile with help context kHelpTransitionFile and, as its
    // detail, what could not be read, naming the file, the line and the value.
    FileResult status;
    TransitionChanges changes;
    // Values the run needed that lay past the end of the file and were taken as 0.
    int missing_values = 0;
    // The first of the values that the run had no room for, skipped with the rest of
    // their lines (notes after the values are none).
    std::optional<SkippedValue> first_value_not_read;
};

// Reads the changes that `layout` calls for from the text of a file named `file_name`
// (the name only serves the error detail). Nothing is read for a layout that needs no file.
TransitionFileResult parse_transition_file(std::string_view text, const std::string& file_name,
                                           const TransitionFileLayout& layout);
// The same from the file at `path`; an empty path (no file chosen) or a file that cannot
// be read is an error.
TransitionFileResult read_transition_file(const std::string& path,
                                          const TransitionFileLayout& layout);

}  // namespace qel
