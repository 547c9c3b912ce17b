// The data file (title, header, catch by class and gear) and the parameter file
// (growth, length-weight, mortality, total catch, gear values, maturity and natural
// mortality by class): plain text with "." as decimal mark whatever the user's locale,
// lines ended by CR LF when written and by LF or CR LF when read.
//
// Reading follows the rules of a Pascal text read: before each number blanks, tabs and
// line ends are skipped, so the numbers of a line may continue on the next lines; after
// the numbers of a line the rest of that line is skipped; reading at the end of the
// file gives 0; a token that is not a number is an error.
#pragma once

#include <string>
#include <string_view>

#include "assessment_data.h"

namespace qel {

// Outcome of reading or writing a file: ok, or the message of the error box with its
// help context.
struct FileResult {
    bool ok = true;
    std::string message;
    int help_context = 0;

    static FileResult failure(std::string message, int help_context = 0) {
        return {false, std::move(message), help_context};
    }
};

// Reads a data file into the data set: reads the title and header, re-creates the arrays
// from the header (create_data_structure) and reads the frequencies. A file that cannot
// be read or a failure in the header leaves the data set as it was, flags included, so
// the data set in use survives an attempt to open a damaged file; a failure in the
// frequencies leaves the new arrays partly filled and clears data_loaded. Success sets
// data_loaded.
FileResult parse_data_file(std::string_view text, AssessmentData& d);
FileResult read_data_file(const std::string& path, AssessmentData& d);

// Reads a parameter file into the scalars and into the existing class and gear arrays
// (for the current num_classes and num_gears); creates no array. What was read before
// an error stays in the data set.
FileResult parse_parameter_file(std::string_view text, AssessmentData& d);
FileResult read_parameter_file(const std::string& path, AssessmentData& d);

// Texts of the two files for the data set as it stands. format_parameter_file throws
// ArrayError when the class or gear arrays do not exist.
std::string format_data_file(const AssessmentData& d);
std::string format_parameter_file(const AssessmentData& d);

// Writes `content` to `path` through a temporary file in the same folder, so that a
// failed write never leaves a half-written file in place of the old one.
FileResult write_text_file(const std::string& path, const std::string& content);

}  // namespace qel
