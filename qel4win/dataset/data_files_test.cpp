#include "dataset/data_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <tuple>

#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "temp_dir.h"
#include "testing/fixtures.h"
#include "testing/same_bits.h"

namespace qel {

void PrintTo(const SkippedValue& v, std::ostream* os) {
    *os << "line " << v.line << ": \"" << v.token << "\"";
}

namespace {

TEST(DataFile, ShortLinesCarryOverAndTheEndOfFileReadsAsZero) {
    AssessmentData d;
    const auto r = parse_data_file("t\n2 3 2 10 5 1\n1 2\n3 4\n", d);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.missing_values, 3);  // the second class
    EXPECT_TRUE(d.structure_exists);
    EXPECT_TRUE(d.data_loaded);
    EXPECT_EQ(d.frequency.at(0, 0), 1);
    EXPECT_EQ(d.frequency.at(0, 1), 2);
    EXPECT_EQ(d.frequency.at(0, 2), 3);  // from the next line, whose rest is skipped
    for (int j = 0; j < 3; ++j) EXPECT_EQ(d.frequency.at(1, j), 0);
    EXPECT_EQ(d.length_limit.at(2), 20);
}

// What a file holds beyond the values read is skipped: where it begins with a number it
// holds values not read, the first of which is kept to be told; anything else is a note.
TEST(DataFile, TheFirstValueNotReadAndNotes) {
    struct Case {
        std::string text;
        std::optional<SkippedValue> not_read;
    };
    const std::string header = "t\n2 1 2 10 5 1\n";
    const std::string digits(70, '9');
    const Case cases[] = {
        {header + "5\n6\n", std::nullopt},
        // as Save writes it
        {"t\r\n2 1 2  10.00000  5.00000 1\r\n 5.00000000000000E+0000 \r\n 6.0E+0000 \r\n",
         std::nullopt},
        // notes after the values of a line and after the last line; "nan" and "inf" are no
        // numbers to the reader
        {"t\n2 1 2 10 5 1 size classes\n5 ! 7\n6\tnan 8\n\nEnd, 2019\n", std::nullopt},
        {"t\n2 1 2 10 5 1\n5 inf\n6 -\n", std::nullopt},
        {"t\n2 1 2 10 5 1 3\n5\n6\n", SkippedValue{2, "3"}},
        {header + "5\t7\n6\n", SkippedValue{3, "7"}},
        {header + "5 1e400\n6\n", SkippedValue{3, "1e400"}},
        {header + "5 +" + digits + "\n6\n", SkippedValue{3, "+" + digits.substr(0, 63) + "..."}},
        {header + "5\n6 x\nnote\n\n  -7 more\n8\n", SkippedValue{7, "-7"}},
        // the third catch of the first class from the next line, whose rest is skipped
        {"t\n2 3 2 10 5 1\n1 2\n3 4\n", SkippedValue{4, "4"}},
    };
    for (const Case& c : cases) {
        AssessmentData d;
        const FileResult r = parse_data_file(c.text, d, "d.dat");
        ASSERT_TRUE(r.ok) << c.text << r.detail;
        EXPECT_EQ(d.title, "t") << c.text;
        EXPECT_EQ(r.first_value_not_read, c.not_read) << c.text;
        if (d.num_gears == 1) {
            EXPECT_EQ(d.frequency.at(0, 0), 5) << c.text;
            EXPECT_EQ(d.frequency.at(1, 0), 6) << c.text;
        }
    }
}

TEST(DataFile, ErrorsInTheHeaderAndInTheFrequencies) {
    struct Case {
        const char* text;
        bool header_read;
        const char* detail;  // names the file, the line and the value
    };
    const Case cases[] = {
        // an integer field written as a real
        {"t\n10.0 1 2 6 2 1\n", false, "d.dat, line 2: \"10.0\" is not a whole number"},
        {"t\n2 1 x 6 2 1\n", false, "d.dat, line 2: \"x\" is not a whole number"},
        // beyond the range of an int
        {"t\n9999999999 1 2 6 2 1\n", false,
         "d.dat, line 2: \"9999999999\" is too large: the largest whole number is 2147483647"},
        {"t\n2 -9999999999 2 6 2 1\n", false,
         "d.dat, line 2: \"-9999999999\" is too small: the smallest whole number is "
         "-2147483648"},
        {"t\n-1 1 2 6 2 1\n", false,  // negative count
         "d.dat, line 2: -1 classes and 1 gears: the program takes up to 10000 classes and "
         "1000 gears"},
        {"t\n2000000000 1 2 6 2 1\n", false,  // no such data set
         "d.dat, line 2: 2000000000 classes and 1 gears: the program takes up to 10000 "
         "classes and 1000 gears"},
        {"", false, "d.dat: the file is empty"},
        {" \r\n\t\r\n", false, "d.dat: the file is empty"},       // blanks and line ends only
        {"\xEF\xBB\xBF\r\n", false, "d.dat: the file is empty"},  // and a byte-order mark
        {"t\n", false,                                            // a title and nothing more
         "d.dat, line 2: 0 classes and 0 gears: a data file holds at least one class and one "
         "gear"},
        {"t\n3 0 2 6 2 1\n", false,
         "d.dat, line 2: 3 classes and 0 gears: a data file holds at least one class and one "
         "gear"},
        {"t\n1 1 2 nan 2 1\n", false, "d.dat, line 2: \"nan\" is not a number"},
        // codes of the class type and the plus class that the program does not know
        {"t\n3 1 3 0 1 1\n1000\n500\n200\n", false,
         "d.dat, line 2: \"3\" is not a class type: 1 for age classes, 2 for size classes"},
        {"t\n3 1 0 0 1 1\n1000\n500\n200\n", false,
         "d.dat, line 2: \"0\" is not a class type: 1 for age classes, 2 for size classes"},
        {"t\n3 1 1 0 1 7\n1000\n500\n200\n", false,
         "d.dat, line 2: \"7\" is not a plus-class code: 1 for no plus class, 2 for a plus "
         "class"},
        {"t\n3 1 1 0 1 0\n1000\n500\n200\n", false,
         "d.dat, line 2: \"0\" is not a plus-class code: 1 for no plus class, 2 for a plus "
         "class"},
        {"t\n3 1 -2 0 1 -1\n1000\n500\n200\n", false,  // the first field at fault
         "d.dat, line 2: \"-2\" is not a class type: 1 for age classes, 2 for size classes"},
        // a header without its plus-class code, which would take the first catch
        {"t\n3 1 1 0 1\n1000\n500\n200\n", false,
         "d.dat, line 3: \"1000\" is not a plus-class code: 1 for no plus class, 2 for a plus "
         "class (line 2 ends before its plus-class code)"},
        {"t\r\n3 1 1 0 1\r\n", false, "d.dat: the file ends before the plus-class code of line 2"},
        {"t\n1 1 2 1e9999 2 1\n", false, "d.dat, line 2: \"1e9999\" is out of range"},
        // bad frequency: arrays made, data not loaded
        {"t\n2 1 2 6 2 1\n5\nabc\n", true, "d.dat, line 4: \"abc\" is not a number"},
        // a catch beyond the range of a double is no infinity in the table
        {"t\n2 1 2 6 2 1\n5\n1e400\n", true, "d.dat, line 4: \"1e400\" is out of range"},
    };
    // The data set in use, read from another file.
    AssessmentData in_use;
    in_use.title = "in use";
    in_use.data_loaded = true;
    in_use.num_classes = 1, in_use.num_gears = 1, in_use.class_code = kAgeClasses;
    create_data_structure(in_use);
    in_use.frequency.at(0, 0) = 42;
    for (const auto& c : cases) {
        AssessmentData d = in_use;
        const auto r = parse_data_file(c.text, d, "d.dat");
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message, kErroneousDataFile);
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_EQ(r.help_context, kHelpDataFile);
        EXPECT_EQ(d.data_loaded, !c.header_read) << c.text;
        if (c.header_read) {
            EXPECT_EQ(d.num_classes, 2) << c.text;
            EXPECT_TRUE(d.structure_exists) << c.text;
        } else {  // a damaged header leaves the data set in use as it was
            EXPECT_EQ(d.title, "in use") << c.text;
            EXPECT_EQ(d.num_classes, 1) << c.text;
            EXPECT_TRUE(d.structure_exists) << c.text;
            EXPECT_EQ(d.frequency.at(0, 0), 42) << c.text;
        }
    }
    AssessmentData d = in_use;
    EXPECT_EQ(read_data_file("/nonexistent/qel/file.dat", d).detail,
              "/nonexistent/qel/file.dat: the file cannot be read");
    EXPECT_TRUE(d.structure_exists);
    EXPECT_EQ(d.frequency.at(0, 0), 42);
}

// A data file of the most classes and gears takes some 230 MB with its numbers in the long
// form that Save writes: it opens. A file far larger than any data file is refused as
// such, and the data set in use stays as it was.
TEST(DataFile, TheLargestDataFileOpens) {
    test_helpers::TempDir folder("qel-files");
    const std::string largest = (folder / "largest.dat").string();
    {
        std::ofstream out(largest, std::ios::binary);
        out << "Largest\r\n" << kMaxClasses << " " << kMaxGears << " 2  1.00000  0.01000 2\r\n";
        std::string line;
        for (int j = 0; j < kMaxGears; ++j) line += long_real_text(-1.7976931348623157e308) + " ";
        line += "\r\n";
        for (int i = 0; i < kMaxClasses; ++i) out << line;
    }
    AssessmentData d;
    const FileResult read = read_data_file(largest, d);
    ASSERT_TRUE(read.ok) << read.detail;
    EXPECT_EQ(read.missing_values, 0);
    EXPECT_EQ(d.num_classes, kMaxClasses);
    EXPECT_EQ(d.num_gears, kMaxGears);
    EXPECT_EQ(d.frequency.at(kMaxClasses - 1, kMaxGears - 1), -1.79769313486231e308);

    const std::string huge = (folder / "huge.dat").string();
    std::filesystem::copy_file(largest, huge);
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    d.frequency.at(0, 0) = 42;
    const FileResult refused = read_data_file(huge, d);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, kErroneousDataFile);
    EXPECT_EQ(refused.detail, huge + ": the file is too large for a data file");
    EXPECT_EQ(d.frequency.at(0, 0), 42);
}

TEST(DataFile, TitlesOfWindowsFilesShowTheirCharacters) {
    const struct {
        std::string title, shown;
    } cases[] = {
        {"Hake of Senegal", "Hake of Senegal"},
        {"Merlu du S\xc3\xa9n\xc3\xa9gal \xe2\x80\x93 \xc2\xb5m",
         "Merlu du S\xc3\xa9n\xc3\xa9gal \xe2\x80\x93 \xc2\xb5m"},
        {"Merlu du S\xe9n\xe9gal \x96 \xb5m",
         "Merlu du S\xc3\xa9n\xc3\xa9gal \xe2\x80\x93 \xc2\xb5m"},
        {"\x80 \x93"
         "a\x94 \x8d \xff",
         "\xe2\x82\xac \xe2\x80\x9c"
         "a\xe2\x80\x9d \xc2\x8d \xc3\xbf"},
        {"cut short \xc3", "cut short \xc3\x83"},
        {"too long \xc0\xaf", "too long \xc3\x80\xc2\xaf"},
    };
    for (const auto& c : cases) EXPECT_EQ(title_text(c.title), c.shown) << c.title;
    // The data set keeps the bytes of the file, and writes them back as they were.
    AssessmentData d;
    ASSERT_TRUE(parse_data_file("Merlu du S\xe9n\xe9gal\r\n1 1 2 10 5 1\r\n100\r\n", d).ok);
    EXPECT_EQ(d.title, "Merlu du S\xe9n\xe9gal");
    EXPECT_EQ(format_data_file(d).substr(0, 18), "Merlu du S\xe9n\xe9gal\r\n");
}

// A byte-order mark of UTF-8 at the start of a file is no part of its title or its first
// number.
TEST(Files, AByteOrderMarkIsSkipped) {
    AssessmentData d;
    ASSERT_TRUE(parse_data_file("\xEF\xBB\xBFHake\r\n1 1 2 10 5 1\r\n100\r\n", d).ok);
    EXPECT_EQ(d.title, "Hake");
    EXPECT_EQ(d.frequency.at(0, 0), 100);
    const auto r = parse_parameter_file("\xEF\xBB\xBF 130 0.1 0\n1e-5 3\n0.2\n0.5\n0\n1\n0.3\n", d);
    ASSERT_TRUE(r.ok) << r.detail;
    EXPECT_EQ(d.Linf, 130);
    EXPECT_EQ(d.maturity.at(0), 0.3);
}

// `text` with every line end made `line_end`.
std::string with_line_ends(const std::string& text, const std::string& line_end) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += line_end;
        else if (c != '\r')
            out += c;
    }
    return out;
}

// A line ends with LF, CR LF or a CR alone; CRs before an LF end one line. A file reads
// the same whichever it has, and an error names the same line.
TEST(Files, LinesEndWithLfCrLfOrACrAlone) {
    for (const std::string name : {"hake", "hake_gears", "fixture_a"}) {
        const std::string data =
            with_line_ends(test_helpers::read_file(test::data_path(name + ".dat")), "\n");
        const std::string parameters =
            with_line_ends(test_helpers::read_file(test::data_path(name + ".ini")), "\n");
        AssessmentData lf;
        ASSERT_TRUE(parse_data_file(data, lf).ok) << name;
        ASSERT_TRUE(parse_parameter_file(parameters, lf).ok) << name;
        for (const std::string end : {"\r\n", "\r", "\r\r\n"}) {
            const std::string context = name + " with " +
                                        (end == "\r"     ? "CR"
                                         : end == "\r\n" ? "CR LF"
                                                         : "CR CR LF");
            AssessmentData d;
            const FileResult read = parse_data_file(with_line_ends(data, end), d);
            ASSERT_TRUE(read.ok) << context << ": " << read.detail;
            const FileResult params = parse_parameter_file(with_line_ends(parameters, end), d);
            ASSERT_TRUE(params.ok) << context << ": " << params.detail;
            EXPECT_EQ(read.missing_values + params.missing_values, 0) << context;
            EXPECT_FALSE(read.first_value_not_read || params.first_value_not_read) << context;
            EXPECT_EQ(d.title, lf.title) << context;
            EXPECT_EQ(std::tie(d.num_classes, d.num_gears, d.class_code, d.plus_class),
                      std::tie(lf.num_classes, lf.num_gears, lf.class_code, lf.plus_class))
                << context;
            EXPECT_EQ(std::tie(d.lo_limit, d.class_int, d.Linf, d.k, d.t0, d.a, d.b, d.Fterm,
                               d.total_catch),
                      std::tie(lf.lo_limit, lf.class_int, lf.Linf, lf.k, lf.t0, lf.a, lf.b,
                               lf.Fterm, lf.total_catch))
                << context;
            EXPECT_TRUE(test::same_bits(d.frequency, lf.frequency)) << context;
            EXPECT_TRUE(test::same_bits(d.M, lf.M)) << context;
            EXPECT_TRUE(test::same_bits(d.maturity, lf.maturity)) << context;
            EXPECT_TRUE(test::same_bits(d.gear_factor, lf.gear_factor)) << context;
            EXPECT_TRUE(test::same_bits(d.gear_percent, lf.gear_percent)) << context;
        }
    }
    struct Case {
        const char* text;
        const char* detail;
    };
    const Case cases[] = {
        {"t\r2 1 2 6 2 1\r5\rabc\r", "d.dat, line 4: \"abc\" is not a number"},
        {"t\r\r\n2 1 2 6 2 1\r\r\n5\r\r\nabc\r\r\n", "d.dat, line 4: \"abc\" is not a number"},
        {"t\r\n2 1 2 6 2 1\n5\rabc\r\n", "d.dat, line 4: \"abc\" is not a number"},
        // CR CR ends two lines: an empty one lies between
        {"t\r\r2 1 2 6 2 1\r5\r\rabc", "d.dat, line 6: \"abc\" is not a number"},
    };
    for (const Case& c : cases) {
        AssessmentData d;
        EXPECT_EQ(parse_data_file(c.text, d, "d.dat").detail, c.detail) << c.text;
        EXPECT_EQ(d.title, "t") << c.text;
    }
    // The first value not read is named by its line, too.
    AssessmentData d;
    const FileResult r = parse_data_file("t\r2 1 2 6 2 1\r5\r\r6 7\r", d, "d.dat");
    ASSERT_TRUE(r.ok) << r.detail;
    EXPECT_EQ(d.frequency.at(1, 0), 6);
    EXPECT_EQ(r.first_value_not_read, (SkippedValue{5, "7"}));
}

TEST(DataFile, WrittenLayout) {
    AssessmentData d;
    d.title = "One class";
    d.num_classes = 1, d.num_gears = 1, d.class_code = kSizeClasses;
    d.lo_limit = 6, d.class_int = 2, d.plus_class = kNoPlusClass;
    create_data_structure(d);
    d.frequency.at(0, 0) = 1500;
    EXPECT_EQ(format_data_file(d),
              "One class\r\n1 1 2  6.00000  2.00000 1\r\n 1.50000000000000E+0003 \r\n");
}

TEST(ParameterFile, WrittenLayoutAndGearValuesByTotalCatch) {
    AssessmentData d = test::load_fixture("fixture_a");
    const std::string text = format_parameter_file(d);
    EXPECT_EQ(text.substr(0, text.find("\r\n 0.00000000000000E+0000")),
              " 100.000  0.50000  0.00000\r\n 0.01000  3.00000\r\n  -0.150\r\n 0.50000");
    EXPECT_NE(text.find("\r\n 1.00000000000000E+0000  1.00000000000000E+0000 \r\n"),
              std::string::npos);  // raising factors while total_catch is 0
    d.total_catch = 2500;
    d.gear_percent[0] = 60, d.gear_percent[1] = 40;
    const std::string with_total = format_parameter_file(d);
    EXPECT_NE(with_total.find(" 6.00000000000000E+0001  4.00000000000000E+0001 "),
              std::string::npos);
    AssessmentData back = test::load_fixture("fixture_a");
    ASSERT_TRUE(parse_parameter_file(with_total, back).ok);
    EXPECT_EQ(back.total_catch, 2500);
    EXPECT_EQ(back.gear_percent[1], 40);
}

TEST(ParameterFile, OneMortalityForAllClassesWhenTheSwitchIsNotNegative) {
    AssessmentData d = test::load_fixture("fixture_c");
    ASSERT_TRUE(
        parse_parameter_file("50 0.2 -0.5\n0.01 3\n0.2\n0.4\n0\n1\n0.1\n0.2\n0.3\n0.4\n", d).ok);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(d.M[i], 0.2);
    EXPECT_DOUBLE_EQ(d.maturity[3], 0.4);
    EXPECT_EQ(d.t0, -0.5L);
}

TEST(ParameterFile, BeforeAnyDataSetKeepsTheScalarsAndFails) {
    AssessmentData d;
    const auto r = parse_parameter_file(" 130 0.1 0\n1e-5 3\n-0.15\n0.5\n0\n1\n", d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, kErroneousParameterFile);
    EXPECT_EQ(r.help_context, kHelpParameterFile);
    EXPECT_EQ(r.detail,
              "parameter file: there are no classes and gears to read its values into: create "
              "or open a data file first");
    EXPECT_EQ(d.Linf, 130);
    EXPECT_EQ(d.Fterm, 0.5L);
    AssessmentData c = test::load_fixture("fixture_c");
    const auto bad = parse_parameter_file("1 2 3\n4 x\n", c, "p.ini");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.detail, "p.ini, line 2: \"x\" is not a number");
    EXPECT_FALSE(read_parameter_file("/nonexistent/qel/file.ini", c).ok);
}

TEST(ParameterFile, AnEmptyFileIsRefusedAndChangesNothing) {
    for (const char* text : {"", "\r\n  \r\n", "\xEF\xBB\xBF"}) {
        AssessmentData d = test::load_fixture("fixture_c");
        const AssessmentData before = d;
        const auto r = parse_parameter_file(text, d, "p.ini");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, kErroneousParameterFile);
        EXPECT_EQ(r.help_context, kHelpParameterFile);
        EXPECT_EQ(r.detail, "p.ini: the file is empty");
        EXPECT_EQ(d.Linf, before.Linf);
        EXPECT_EQ(d.Fterm, before.Fterm);
        EXPECT_EQ(d.maturity[3], before.maturity[3]);
        EXPECT_EQ(d.M[0], before.M[0]);
    }
}

TEST(Files, SavingAndReadingBackGivesTheSameDataSet) {
    test_helpers::TempDir folder("qel-files");
    const auto file = [&](const char* name) { return (folder / name).string(); };
    AssessmentData d = test::load_fixture("hake");
    d.a = 1.23e-5L, d.k = 0.123456789L, d.t0 = -0.0123456L, d.Fterm = 0.4567891L;
    d.Linf = 130.0625L, d.b = 3.0123456789L, d.lo_limit = 6.125L, d.class_int = 1.0L / 3;
    d.M[3] = 0.123456789012345, d.maturity[5] = 0.75, d.frequency.at(2, 0) = 25227.125;
    ASSERT_TRUE(write_text_file(file("h.dat"), format_data_file(d)).ok);
    ASSERT_TRUE(write_text_file(file("h.ini"), format_parameter_file(d)).ok);

    AssessmentData back;
    ASSERT_TRUE(read_data_file(file("h.dat"), back).ok);
    ASSERT_TRUE(read_parameter_file(file("h.ini"), back).ok);
    EXPECT_EQ(back.title, d.title);
    EXPECT_EQ(back.num_classes, 14);
    EXPECT_EQ(back.plus_class, kWithPlusClass);
    for (auto [x, y] : {std::pair{back.a, d.a},
                        {back.b, d.b},
                        {back.k, d.k},
                        {back.t0, d.t0},
                        {back.Fterm, d.Fterm},
                        {back.Linf, d.Linf},
                        {back.lo_limit, d.lo_limit},
                        {back.class_int, d.class_int}})
        EXPECT_EQ(x, y);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(back.frequency.at(i, 0), d.frequency.at(i, 0));
        EXPECT_EQ(back.M[i], d.M[i]);
        EXPECT_EQ(back.maturity[i], d.maturity[i]);
    }
    EXPECT_EQ(back.gear_factor[0], d.gear_factor[0]);
    // A second save writes the same bytes.
    ASSERT_TRUE(write_text_file(file("h2.ini"), format_parameter_file(back)).ok);
    EXPECT_EQ(test_helpers::read_file(file("h2.ini")), test_helpers::read_file(file("h.ini")));
}

// What Save writes opens again, also at the ends of the range of the arrays: the largest
// double, the smallest normal one, the smallest of all, and their negatives, in every
// field of both files that takes the long real form. The values come back to 15
// significant digits, and a second save writes the same bytes.
TEST(Files, ExtremeValuesReadBack) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kMinNormal = std::numeric_limits<double>::min();
    constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
    const double values[] = {
        kMax, -kMax, kMinNormal, -kMinNormal, kMinSubnormal, -kMinSubnormal, 1.7976931348623155e308,
        0.5};
    const int n = static_cast<int>(std::size(values));
    test_helpers::TempDir folder("qel-files");
    const auto file = [&](const char* name) { return (folder / name).string(); };
    for (const long double total_catch : {0.0L, static_cast<long double>(kMax)}) {
        AssessmentData d;
        d.title = "extremes";
        d.num_classes = n, d.num_gears = n, d.class_code = kAgeClasses;
        d.plus_class = kNoPlusClass, d.lo_limit = 1, d.class_int = 1;
        create_data_structure(d);
        d.Linf = 100, d.k = 0.3L, d.a = 0.01L, d.b = 3, d.Fterm = 0.5L;
        d.total_catch = total_catch;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) d.frequency.at(i, j) = values[(i + j) % n];
            d.maturity[i] = values[i];
            d.M[i] = values[n - 1 - i];
            d.gear_factor[i] = d.gear_percent[i] = values[i];
        }
        ASSERT_TRUE(write_text_file(file("x.dat"), format_data_file(d)).ok);
        ASSERT_TRUE(write_text_file(file("x.ini"), format_parameter_file(d)).ok);

        AssessmentData back;
        const FileResult data = read_data_file(file("x.dat"), back);
        ASSERT_TRUE(data.ok) << data.detail;
        const FileResult params = read_parameter_file(file("x.ini"), back);
        ASSERT_TRUE(params.ok) << params.detail;
        const auto same_to_15_digits = [](double written, double read) {
            return read == written || std::fabs(read - written) <= 5e-15 * std::fabs(written) ||
                   (std::fabs(written) < kMinNormal && std::fabs(read - written) <= kMinSubnormal);
        };
        const Vector& gear_values = total_catch != 0 ? back.gear_percent : back.gear_factor;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                EXPECT_TRUE(same_to_15_digits(d.frequency.at(i, j), back.frequency.at(i, j)))
                    << i << " " << j << ": " << back.frequency.at(i, j);
            EXPECT_TRUE(same_to_15_digits(d.maturity[i], back.maturity[i])) << i;
            EXPECT_TRUE(same_to_15_digits(d.M[i], back.M[i])) << i;
            EXPECT_TRUE(same_to_15_digits(values[i], gear_values[i])) << i;
        }
        EXPECT_NEAR(back.total_catch / (total_catch ? total_catch : 1), total_catch ? 1 : 0, 5e-15);
        ASSERT_TRUE(write_text_file(file("y.dat"), format_data_file(back)).ok);
        ASSERT_TRUE(write_text_file(file("y.ini"), format_parameter_file(back)).ok);
        EXPECT_EQ(test_helpers::read_file(file("y.dat")), test_helpers::read_file(file("x.dat")));
        EXPECT_EQ(test_helpers::read_file(file("y.ini")), test_helpers::read_file(file("x.ini")));
    }
}

// Save over a file, a link or where no file can be made: a link stays and the file it names
// (made when it does not exist) is written, keeping its permissions; a file that cannot be
// written is refused with the reason, left as it was, and no other file is left behind.
TEST(Files, SaveFollowsLinksKeepsPermissionsAndTellsWhyItCannotWrite) {
    namespace fs = std::filesystem;
    const AssessmentData d = test::load_fixture("fixture_c");
    const std::string text = format_data_file(d);
    using Writer = std::function<FileResult(const std::string&)>;
    const Writer writers[] = {
        [&](const std::string& path) { return write_text_file(path, text); },
        [&](const std::string& path) { return write_data_file(path, d); },
    };
    const auto mode = [](const fs::path& p) {
        return fs::status(p).permissions() & fs::perms::all;
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // the folder's content before the save
        const char* saved;                          // the name given to Save
        const char* written;                        // the file then written, or none
        fs::perms mode;                             // its permissions after the save
        std::string reason;  // why the save is refused ("@" stands for the folder)
    };
    const auto file = [](const fs::path& p, fs::perms m) {
        std::ofstream(p) << "earlier";
        fs::permissions(p, m);
    };
    const auto owner_rw = fs::perms::owner_read | fs::perms::owner_write;
    // A new file: read and write for all, less what the umask takes away.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const fs::perms fresh =
        (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
         fs::perms::group_write | fs::perms::others_read | fs::perms::others_write) &
        ~fs::perms(umask);
    const auto all_r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"a new file", [](const fs::path&) {}, "x.dat", "x.dat", fresh, ""},
        {"a file of the owner only",
         [&](const fs::path& f) { file(f / "x.dat", owner_rw | fs::perms::group_read); }, "x.dat",
         "x.dat", owner_rw | fs::perms::group_read, ""},
        {"a link to a file in a folder below",
         [&](const fs::path& f) {
             fs::create_directory(f / "sub");
             file(f / "sub/t.dat", owner_rw);
             fs::create_symlink("sub/t.dat", f / "x.dat");
         },
         "x.dat", "sub/t.dat", owner_rw, ""},
        {"a link to a link to a file",
         [&](const fs::path& f) {
             file(f / "t.dat", owner_rw);
             fs::create_symlink(f / "t.dat", f / "l.dat");
             fs::create_symlink("l.dat", f / "x.dat");
         },
         "x.dat", "t.dat", owner_rw, ""},
        {"a link to a file not yet made",
         [](const fs::path& f) { fs::create_symlink("new.dat", f / "x.dat"); }, "x.dat", "new.dat",
         fresh, ""},
        {"a ring of links",
         [](const fs::path& f) {
             fs::create_symlink("y.dat", f / "x.dat");
             fs::create_symlink("x.dat", f / "y.dat");
         },
         "x.dat",
         nullptr,
         {},
         std::strerror(ELOOP)},
        {"a file no one may write",
         [&](const fs::path& f) { file(f / "x.dat", all_r); },
         "x.dat",
         nullptr,
         {},
         "it is read-only"},
        {"a link to a file no one may write",
         [&](const fs::path& f) {
             file(f / "t.dat", all_r);
             fs::create_symlink("t.dat", f / "x.dat");
         },
         "x.dat",
         nullptr,
         {},
         "it is read-only"},
        {"a folder",
         [](const fs::path& f) { fs::create_directory(f / "x.dat"); },
         "x.dat",
         nullptr,
         {},
         "it is a folder"},
        {"a folder that does not exist",
         [](const fs::path&) {},
         "no/x.dat",
         nullptr,
         {},
         "no file can be made in the folder @/no: " + std::string(std::strerror(ENOENT))},
        {"a link into a folder that does not exist",
         [](const fs::path& f) { fs::create_symlink("no/x.dat", f / "x.dat"); },
         "x.dat",
         nullptr,
         {},
         "no file can be made in the folder @/no: " + std::string(std::strerror(ENOENT))},
    };
    for (const Case& c : cases) {
        for (std::size_t w = 0; w < std::size(writers); ++w) {
            SCOPED_TRACE(std::string(c.what) + (w == 0 ? ", text" : ", data file"));
            test_helpers::TempDir folder("qel-save");
            const fs::path& f = folder.path();
            c.make(f);
            const auto before = test_helpers::folder_content(f);
            const FileResult r = writers[w]((f / c.saved).string());
            if (c.written) {
                ASSERT_TRUE(r.ok) << r.message;
                EXPECT_EQ(test_helpers::read_file(f / c.written), text);
                EXPECT_EQ(mode(f / c.written), c.mode);
                if (fs::path(c.saved) != c.written) {
                    EXPECT_TRUE(fs::is_symlink(f / c.saved));
                }
            } else {
                std::string reason = c.reason;
                if (const auto at = reason.find('@'); at != std::string::npos)
                    reason.replace(at, 1, f.string());
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.message,
                          "Cannot write the file " + (f / c.saved).string() + ": " + reason);
                EXPECT_EQ(test_helpers::folder_content(f),
                          before);  // nothing changed, nothing added
            }
        }
    }
}

// A file the user may not write, or a folder where the user may make no file, is refused
// with the system's reason. Root may write both: the case needs another user.
TEST(Files, SaveWhereTheUserMayNotWriteGivesTheSystemsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    namespace fs = std::filesystem;
    test_helpers::TempDir folder("qel-save");
    const fs::path& f = folder.path();
    fs::create_directory(f / "closed");
    fs::permissions(f / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    const FileResult in_closed = write_text_file((f / "closed/x.dat").string(), "x");
    fs::permissions(f / "closed", fs::perms::owner_all);
    // Its group may write it, its owner not.
    std::ofstream(f / "x.dat") << "earlier";
    fs::permissions(f / "x.dat", fs::perms::owner_read | fs::perms::group_read |
                                     fs::perms::group_write | fs::perms::others_read);
    const FileResult not_mine = write_text_file((f / "x.dat").string(), "x");
    EXPECT_EQ(not_mine.message,
              "Cannot write the file " + (f / "x.dat").string() + ": " + std::strerror(EACCES));
    EXPECT_EQ(test_helpers::read_file(f / "x.dat"), "earlier");
    EXPECT_EQ(in_closed.message, "Cannot write the file " + (f / "closed/x.dat").string() +
                                     ": no file can be made in the folder " +
                                     (f / "closed").string() + ": " + std::strerror(EACCES));
    EXPECT_FALSE(fs::exists(f / "closed/x.dat"));
}

TEST(Files, FailedWriteLeavesNoFileAndParametersNeedArrays) {
    EXPECT_FALSE(write_text_file("/nonexistent/qel/x.dat", "x").ok);
    AssessmentData empty;
    empty.num_gears = 1;
    EXPECT_THROW(format_parameter_file(empty), ArrayError);
}

}  // namespace
}  // namespace qel
