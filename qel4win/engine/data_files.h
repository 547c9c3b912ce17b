// The data file (title, header, catch by class and gear) and the parameter file
// (growth, length-weight, mortality, total catch, gear values, maturity and natural
// mortality by class): plain text with "." as decimal mark whatever the user's locale,
// lines ended by CR LF when written and by LF or CR LF when read.
//
// Reading follows the rules of TextReader (a Pascal text read); after the numbers of a
// line the rest of that line is skipped. A value too large for the double arrays of the
// data set is an error too.
#pragma once

#include <string>
#include <string_view>

#include "assessment_data.h"

namespace qel {

// Outcome of reading or writing a file: ok, or the message of the error box with its
// help context and, for a file read, what could not be read (the file, the line and the
// value).
struct FileResult {
    bool ok = true;
    std::string message;
    int help_context = 0;
    std::string detail;

    static FileResult failure(std::string message, int help_context = 0, std::string detail = {}) {
        return {false, std::move(message), help_context, std::move(detail)};
    }
};

// Reads a data file into the data set: reads the title and header, re-creates the arrays
// from the header (create_data_structure) and reads the frequencies. A file that cannot
// be read or a failure in the header leaves the data set as it was, flags included, so
// the data set in use survives an attempt to open a damaged file; a failure in the
// frequencies leaves the new arrays partly filled and clears data_loaded. Success sets
// data_loaded.
// `file_name` names the file in the detail of an error.
FileResult parse_data_file(std::string_view text, AssessmentData& d,
                           const std::string& file_name = "data file");
FileResult read_data_file(const std::string& path, AssessmentData& d);

// Reads a parameter file into the scalars and into the existing class and gear arrays
// (for the current num_classes and num_gears); creates no array. What was read before
// an error stays in the data set.
FileResult parse_parameter_file(std::string_view text, AssessmentData& d,
                                const std::string& file_name = "parameter file");
FileResult read_parameter_file(const std::string& path, AssessmentData& d);

// Texts of the two files for the data set as it stands. format_parameter_file throws
// ArrayError when the class or gear arrays do not exist.
std::string format_data_file(const AssessmentData& d);
std::string format_parameter_file(const AssessmentData& d);

// Writes `content` to `path` through a temporary file in the same folder, so that a
// failed write never leaves a half-written file in place of the old one.
FileResult write_text_file(const std::string& path, const std::string& content);

}  // namespace qel
