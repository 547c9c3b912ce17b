#include "summaries.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "formats.h"
#include "model/missing.h"
#include "temp_dir.h"

namespace kovra {
namespace {

using test_helpers::read_crlf_lines;
using test_helpers::TempCurrentDir;

// Peels 0..peels over years 1991..2000; peel p has values up to 2000 - p.
Array<double, 2> peel_matrix(int peels, double base) {
    Array<double, 2> m({Bounds{1, peels + 1}, Bounds{1, 10}}, kMissing);
    for (int p = 0; p <= peels; ++p)
        for (int y = 1; y <= 10 - p; ++y) m(p + 1, y) = base + y + p / 10.0;
    return m;
}

TEST(RetroSummary, TablesAndFile) {
    TempCurrentDir dir;
    auto rec = peel_matrix(2, 100000.0), ssb = peel_matrix(2, 1.0), tsb = peel_matrix(2, 2.0),
         mz = peel_matrix(2, 0.0);
    LineBuffer out;
    summarise_retro(out, 1991, 2000, 10, 2, rec.view(), ssb.view(), tsb.view(), mz.view());

    ASSERT_EQ(out.lines.size(), 2u + 4 * (5 + 10));
    EXPECT_EQ(out.lines[1], "Retrospective summaries");
    EXPECT_EQ(out.lines[3], "Recruitment");
    EXPECT_EQ(out.lines[5], "      Last year");
    EXPECT_EQ(out.lines[6], "Year      2000      1999      1998");
    // A value that fills its 10 characters keeps a blank before it; NA goes back to its column.
    EXPECT_EQ(out.lines[7], "1991 100001.000 100001.100 100001.200");
    EXPECT_EQ(out.lines[16], "2000 100010.000       NA        NA");
    EXPECT_EQ(out.lines[18], "SSB");

    const auto file = read_crlf_lines("kovra_retro.dat");
    ASSERT_EQ(file.size(), 40u);
    for (std::size_t i = 10; i < file.size(); ++i) EXPECT_EQ(file[i].size(), 7u + 4 + 3 * 9);
    // Too wide for F9.3: every digit, and a blank before it.
    EXPECT_EQ(file[0], "rec    1991 100001.000 100001.100 100001.200");
    EXPECT_EQ(file[9], "rec    2000 100010.000 -99.000 -99.000");
    EXPECT_EQ(file[19], "ssb    2000   11.000  -99.000  -99.000");
    EXPECT_EQ(file[39].substr(0, 11), "meanz  2000");
}

TEST(RetroSummary, SingleAndNoPeelColumns) {
    TempCurrentDir dir;
    for (int peels : {0, -1}) {
        Array<double, 2> m({Bounds{1, peels + 1}, Bounds{1, 10}}, 0.5);
        LineBuffer out;
        summarise_retro(out, 1991, 2000, 10, peels, m.view(), m.view(), m.view(), m.view());
        EXPECT_EQ(out.lines[6], peels == 0 ? "Year      2000" : "Year");
        EXPECT_EQ(out.lines[7], peels == 0 ? "1991     0.500" : "1991");
        const auto file = read_crlf_lines("kovra_retro.dat");
        EXPECT_EQ(file[0], peels == 0 ? "rec    1991    0.500" : "rec    1991");
    }
}

// More than 25 peels: the peels from the 26th on go on in a block of their own below,
// with its heading and every year; the file keeps one record per year with every peel.
TEST(RetroSummary, ManyPeelsGoOnInBlocks) {
    TempCurrentDir dir;
    const int peels = 30, years = 40;
    Array<double, 2> m({Bounds{1, peels + 1}, Bounds{1, years}}, 0.5);
    for (int p = 0; p <= peels; ++p) m(p + 1, 1) = p;
    LineBuffer out;
    summarise_retro(out, 1971, 2010, years, peels, m.view(), m.view(), m.view(), m.view());

    // Per table: a blank line and the title, then per block a blank line, the caption,
    // the heading and a line per year.
    ASSERT_EQ(out.lines.size(), 2u + 4 * (2 + 2 * (3 + years)));
    std::string first_heading = "Year", second_heading = "Year";
    std::string first_row = "1971", second_row = "1971";
    for (int p = 0; p <= peels; ++p) {
        (p < 25 ? first_heading : second_heading) += integer_text(2010 - p, 10);
        (p < 25 ? first_row : second_row) += double_text(p, {NumberFormat::Kind::fixed, 3}, 10);
    }
    EXPECT_EQ(out.lines[3], "Recruitment");
    EXPECT_EQ(out.lines[6], first_heading);
    EXPECT_EQ(out.lines[7], first_row);
    EXPECT_EQ(out.lines[7 + years], "");
    EXPECT_EQ(out.lines[8 + years], "      Last year");
    EXPECT_EQ(out.lines[9 + years], second_heading);
    EXPECT_EQ(out.lines[10 + years], second_row);
    EXPECT_EQ(out.lines[10 + 2 * years], "");
    EXPECT_EQ(out.lines[11 + 2 * years], "SSB");
    for (const auto& line : out.lines) EXPECT_LE(line.size(), 255u);

    const auto file = read_crlf_lines("kovra_retro.dat");
    ASSERT_EQ(file.size(), 4u * years);
    EXPECT_EQ(file[0].size(), 7u + 4 + (peels + 1) * 9);
}

TEST(RetroSummary, UnwritableFileIsReported) {
    TempCurrentDir dir;
    ::mkdir("kovra_retro.dat", 0755);  // a folder in the way
    Array<double, 2> m({Bounds{1, 1}, Bounds{1, 10}}, 0.5);
    LineBuffer out;
    EXPECT_THROW(summarise_retro(out, 1991, 2000, 10, 0, m.view(), m.view(), m.view(), m.view()),
                 OutputFileError);
    EXPECT_FALSE(out.lines.empty());  // the tables were written before the file
}

TEST(ScanFile, HeadingSettingsAndRunRecords) {
    TempCurrentDir dir;
    for (int last_age : {3, 4, 10}) {
        const int num_ages = last_age;  // ages 1..last_age
        Array<double, 1> v({Bounds{1, 2}}, 0.5), var({Bounds{1, 2}}, kMissing),
            s({Bounds{1, num_ages}}, 1.0);
        {
            ScanFile scan(1, last_age, 2, 1.0, 1.0);
            scan.summarise_scan({2001, 2, num_ages, 3, 0.5, 0.1, v.view(), v.view(), v.view(),
                                 v.view(), var.view(), var.view(), var.view(), var.view(), 5,
                                 s.view()});
            scan.close();
        }
        const auto file = read_crlf_lines("kovra_scan.dat");
        ASSERT_EQ(file.size(), 4u);
        EXPECT_EQ(file[0].size(), 81u + 6 * num_ages + (num_ages > 9 ? num_ages - 9 : 0));
        EXPECT_EQ(file[1].size(), 6u + 6 + 6 + 6 + 10 * 12 + 6 + 12 * num_ages);
        const std::size_t trailing = num_ages > 3 ? num_ages - 3 : 0;
        EXPECT_EQ(file[2].size(), 6u + 6 + 6 + 6 + 8 * 12 + 6 + 12 * (num_ages + trailing));
        EXPECT_EQ(file[2].substr(0, 48), "  2001     3  0.50  0.10   5.000E-01   9.950E+00");
        EXPECT_EQ(file[2].substr(60, 12), "  -9.900E+01");
        if (last_age == 10) {
            EXPECT_EQ(file[0].substr(file[0].size() - 13), "age.9 age.10 ");
        }
    }
    const auto file = read_crlf_lines("kovra_scan.dat");
    EXPECT_EQ(file[1].substr(0, 24), "     0     2  1.00  1.00");
    EXPECT_EQ(file[1].substr(24, 60),
              "       0.000       0.500       1.000       2.000       3.000");
}

// Lambdas of 100 and more fill or pass the 6 characters of their field: each keeps every
// digit and a blank before it, and the fields after it go back to their columns.
TEST(ScanFile, WideLambdaKeepsItsDigitsApartFromTheReferenceAge) {
    TempCurrentDir dir;
    struct Case {
        double lambda;
        const char* settings;
        const char* record;
    } cases[] = {
        {400.0,
         "     0     2 400.00 1.00       0.000     200.000     400.000     800.000    1200.000",
         "  2001     2 1200.00 1.00  5.000E-01"},
        {99.5,
         "     0     2 99.50  1.00       0.000      49.750      99.500     199.000     298.500",
         "  2001     2 298.50 1.00   5.000E-01"},
    };
    for (const auto& c : cases) {
        Array<double, 1> v({Bounds{1, 1}}, 0.5), s({Bounds{1, 3}}, 1.0);
        {
            ScanFile scan(1, 3, 2, c.lambda, 1.0);
            scan.summarise_scan({2001, 1, 3, 2, 3 * c.lambda, 1.0, v.view(), v.view(), v.view(),
                                 v.view(), v.view(), v.view(), v.view(), v.view(), 0, s.view()});
            scan.close();
        }
        const auto file = read_crlf_lines("kovra_scan.dat");
        ASSERT_EQ(file.size(), 3u);
        EXPECT_EQ(file[1].substr(0, std::string(c.settings).size()), c.settings);
        EXPECT_EQ(file[2].substr(0, std::string(c.record).size()), c.record);
    }
}

}  // namespace
}  // namespace kovra
