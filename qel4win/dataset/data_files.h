// The data file (title, header, catch by class and gear) and the parameter file
// (growth, length-weight, mortality, total catch, gear values, maturity and natural
// mortality by class): plain text with "." as decimal mark whatever the user's locale,
// lines ended by CR LF when written and by LF, CR LF or a CR alone when read.
//
// Reading follows the rules of TextReader (a Pascal text read); after the numbers of a
// line the rest of that line is skipped, and so are the lines after the last one the data
// set has room for. A value too large for the double arrays of the data set is an error
// too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/assessment_data.h"
#include "dataset/text_reader.h"

namespace qel {

// Outcome of reading or writing a file: ok, or the message of the error box with its
// help context and, for a file read, what could not be read (the file, the line and the
// value).
struct FileResult {
    bool ok = true;
    std::string message;
    int help_context = 0;
    std::string detail;
    // Numbers asked for past the end of the file, read as 0 as a short file's last lines
    // are; the user is told.
    int missing_values = 0;
    // The first of the values that the data set had no room for, skipped with the rest of
    // their lines (notes after the values are none); the user is told.
    std::optional<SkippedValue> first_value_not_read;

    static FileResult failure(std::string message, int help_context = 0, std::string detail = {}) {
        return {false, std::move(message), help_context, std::move(detail), 0, std::nullopt};
    }
};

// Reads a data file into the data set: reads the title and header, re-creates the arrays
// from the header (create_data_structure) and reads the frequencies. A file that cannot
// be read or a failure in the header leaves the data set as it was, flags included, so
// the data set in use survives an attempt to open a damaged file; a failure in the
// frequencies leaves the new arrays partly filled and clears data_loaded. Success sets
// data_loaded. An empty file (nothing but blanks and line ends) is refused as empty; a
// file without classes or gears holds no data set and is refused at its header.
// `file_name` names the file in the detail of an error.
FileResult parse_data_file(std::string_view text, AssessmentData& d,
                           const std::string& file_name = "data file");
FileResult read_data_file(const std::string& path, AssessmentData& d);

// Reads a parameter file into the scalars and into the existing class and gear arrays
// (for the current num_classes and num_gears); creates no array. What was read before
// an error stays in the data set; an empty file is refused as empty and changes nothing.
FileResult parse_parameter_file(std::string_view text, AssessmentData& d,
                                const std::string& file_name = "parameter file");
FileResult read_parameter_file(const std::string& path, AssessmentData& d);

// A title read from a data file, as text in UTF-8 to show: the file's bytes when they are
// UTF-8, else the bytes read as Windows-1252, in which the files made on Windows write
// their titles ("S\xe9n\xe9gal" shows as "Sénégal"). The title itself keeps its bytes, so
// that a file saved again holds them as they were.
std::string title_text(const std::string& title);

// Texts of the two files for the data set as it stands. format_parameter_file throws
// ArrayError when the class or gear arrays do not exist.
std::string format_data_file(const AssessmentData& d);
std::string format_parameter_file(const AssessmentData& d);

// The layout of both files, also for the files of the size-to-age conversion.
inline constexpr const char* kFileLineEnd = "\r\n";
// The catch lines of a data file: a line for each of `rows` rows of `catch_table`, each of
// its `columns` values in the long real form followed by a blank.
std::string catch_lines(const Matrix& catch_table, int rows, int columns);
// The catch line of row `row`.
std::string catch_line(const Matrix& catch_table, int row, int columns);
// What a parameter file holds, and its text. `Fterm_text` and `total_catch_text` are
// lines 4 and 5 as they are to be written; the gear values of line 6 are the percentages
// when a total catch is given, else the raising factors; the class lines give maturity
// and natural mortality. Throws ArrayError when an array has fewer values than the
// numbers of gears and classes.
struct ParameterFileValues {
    long double Linf = 0, k = 0, t0 = 0, a = 0, b = 0;
    std::string Fterm_text;
    std::string total_catch_text;
    int num_gears = 0, num_classes = 0;
    const Vector& gear_values;
    const Vector& maturity;
    const Vector& M;
};
std::string format_parameter_text(const ParameterFileValues& v);

// Writes `content` to `path` whole or not at all (FileReplacement): through the links of
// `path`, keeping the permissions of the file it replaces. A file that cannot be written
// fails with "Cannot write the file <path>: <reason>" and is left as it was.
FileResult write_text_file(const std::string& path, const std::string& content);
// Writes the data file of `d` (format_data_file()) to `path` in the same way, one catch
// line at a time, calling `line_written` after each: an exception from it leaves no file
// written and goes on.
FileResult write_data_file(const std::string& path, const AssessmentData& d,
                           const std::function<void()>& line_written = {});

}  // namespace qel
