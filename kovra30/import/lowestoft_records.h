// Records the Lowestoft import keeps of the files it reads: the index file, the eight
// catch-data file headers, the three files in the fleet layout and the two biomass
// files. Each record also holds the file's text, read once in the header pass, and
// where in it the data begin, for the data pass.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text_source.h"

namespace kovra::lowestoft {

// The name that an optional file of the index file carries when it is absent.
inline constexpr const char* kNoFile = "None";

// An optional file that the index file names on `index_line` (counted from 1) and under
// whose name nothing exists: absent, and named in the text.
struct MissingFile {
    std::string name;  // as written; empty when the line names no file
    int index_line = 0;

    std::string text() const {
        return "Line " + std::to_string(index_line) +
               " of the index file names a file that does not exist: " + name;
    }
};

struct IndexFileRecord {
    int code = 0;           // line 2
    std::string file_name;  // the index file's name without its folder
    std::string title;      // line 1
};

// Header of one catch-data file.
struct DataFileHeader {
    int sex_code = 0;
    int file_code = 0;
    int first_age = 0, last_age = 0;
    int first_year = 0, last_year = 0;
    int format_code = 0;
    std::string file_name;  // as written in the index file
    std::string title;
    TextSource source;
    std::size_t data_line = 0;    // the index (from 0) where the format code's read begins
    std::size_t years_line = 0;   // the line of the first and last year, counted from 1
    std::size_t format_line = 0;  // the line of the format code, counted from 1
    // The first line after the values read that begins with a number (counted from 1), or
    // 0 when only notes or nothing follow: values the data pass leaves unread.
    std::size_t unread_row_line = 0;
    // The line (from 1) from which each cell of the file's ages and years took its value
    // in the data pass, 0 for none; cell (a, y) is entry
    // (y - first_year) * (last_age - first_age + 1) + (a - first_age).
    std::vector<std::size_t> value_lines;
};

// One series of a file in the fleet layout.
struct FleetSeries {
    std::string name;
    int first_year = 0, last_year = 0, num_years = 0;
    std::size_t years_line = 0;  // the line of the years, counted from 1
    int sex_code = 0, effort_code = 0;
    double alpha = 0.0, beta = 0.0;  // start and end of the survey as fractions of the year
    int first_age = 0, last_age = 0, num_ages = 0;  // last age after any plus-group cut
    bool selected = false;
    bool plus_group = false;             // the last age is dropped as a plus group
    std::size_t data_line = 0;           // the first data line of the series
    std::vector<std::size_t> row_lines;  // the data line of each year, counted from 1
};

// A tuning, catchability or weighting file.
struct TuningSet {
    int num_series = 0;
    std::vector<FleetSeries> series;  // series i of the file is series[i - 1]
    std::vector<int> selected_index;  // file numbers of the selected series, in order
    std::string file_name;            // as written, or "None"
    MissingFile missing;              // what the index file names when nothing exists there
    std::string title;
    TextSource source;
    std::size_t counts_line = 0;  // the line of 100 + the number of series, counted from 1
    // The first line after the data lines of the last series that begins with a number
    // (counted from 1), or 0 when only notes or nothing follow: values not read.
    std::size_t unread_row_line = 0;

    bool absent() const { return file_name == kNoFile; }
};

// One data row of a biomass file: its year and the values of columns 2 to n + 2.
struct BiomassRow {
    int year = 0;
    std::vector<double> columns;            // column c of the file is columns[c - 2]
    std::vector<std::size_t> column_lines;  // the line of each value, counted from 1
    std::size_t line = 0;                   // of the year, counted from 1
};

// A biomass index file or its weighting file.
struct BiomassSet {
    int num_series = 0;
    int first_year = 0, last_year = 0;  // years of the first and the last data row
    int num_rows = 0;
    int skip_column = 0;                                   // the column left out
    std::vector<int> series_column;                        // file column of each series
    std::vector<int> series_first_year, series_last_year;  // years with a value of 0 or more
    std::vector<std::string> series_name;
    std::vector<bool> selected;
    std::vector<int> selected_index;
    std::string file_name;  // as written, or "None"
    MissingFile missing;    // what the index file names when nothing exists there
    std::string title;
    std::vector<BiomassRow> rows;
    std::size_t counts_line = 0;  // the line of the counts, counted from 1
    // The first line after the rows read that begins with a number, as a row does
    // (counted from 1), or 0 when only notes or nothing follow: rows beyond the number
    // of the counts line are not read.
    std::size_t unread_row_line = 0;

    bool absent() const { return file_name == kNoFile; }
};

}  // namespace kovra::lowestoft
