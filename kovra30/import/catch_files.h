// The eight catch-data files: landings, catch numbers, catch weights, stock weights,
// natural mortality, proportion mature, and the proportions of fishing and natural
// mortality before spawning.
//
// The header pass reads and checks the four header lines of each file; the data pass
// reads each file's format code and data into the data model over the array window,
// forms the proportion of total mortality before spawning, masks every cell outside the
// catch and model windows, and fills later years that six of the tables lack with
// 3-year means.
#pragma once

#include <array>
#include <string_view>

#include "import_context.h"
#include "lowestoft_records.h"
#include "model/data_model.h"

namespace kovra::lowestoft {

inline constexpr int kNumCatchFiles = 8;

// What distinguishes the eight kinds; position k (1..8) is also the file code.
struct CatchKind {
    std::string_view listing_label;      // label of the range listings (14 characters)
    std::string_view missing_text;       // index-file message when the file does not exist
    std::string_view found_line;         // index-file line when it does (36 characters)
    std::string_view fill_line;          // 3-year-mean fill message; empty: never filled
    std::string_view echo_title;         // title of the echo table; empty for landings
    Array<double, 2> DataModel::*table;  // null for landings
};

const std::array<CatchKind, kNumCatchFiles>& catch_kinds();

using CatchHeaders = std::array<DataFileHeader, kNumCatchFiles>;

// The last age read from a file: one below its last age when its last age is a plus group.
int last_age_read(const DataFileHeader& h, int catch_plus_group);

// Reads lines 1 to 4 of each file, checks the sex and file codes and the ranges, and
// keeps each file's text for the data pass. Writes one blank line at the end.
void catch_header_pass(CatchHeaders& headers, ImportContext& ctx);

// Reads the data of the eight files into the data model (allocated over the array
// window, preset to the missing value), forms zprop and masks to the catch and model
// windows. Writes a "No errors in reading file:" line per file, followed, when lines that
// begin with a number come after the values read, by a line that says from which line
// on they are not read. A zprop that cannot be
// represented ends the import, naming the proportion-of-M file, the line and the value.
void catch_data_pass(CatchHeaders& headers, DataModel& dm, ImportContext& ctx);

// Fills the years after a file's last year up to the last model year with the mean of
// the values present in the three years before, for the six tables that are filled. A
// mean that cannot be represented ends the import, naming the file, the line and the value.
void fill_with_three_year_means(const CatchHeaders& headers, DataModel& dm, TextOutput& out);

}  // namespace kovra::lowestoft
