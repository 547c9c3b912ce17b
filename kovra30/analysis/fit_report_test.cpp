/*
 * Tests the fixed-width formatting of effect rows and stock summary rows, the stock summary
 * headings, the layout of the covariance file, and the error raised when a result file cannot be
 * created. The missing value prints as "NA" right-aligned in its field. A standard error is
 * printed as the square root of the absolute variance.
 */
#include "fit_report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/missing.h"
#include "report/output_file.h"
#include "temp_dir.h"

namespace kovra {
namespace {

// Estimates are printed with four decimals, so -0.12345 becomes -0.1235. The missing value fills
// its 9-character field as "       NA".
TEST(FitReport, Rows) {
    EXPECT_EQ(effect_row(3, 1.0, kMissing, 1.0), "   3   1.0000       NA   1.0000");
    EXPECT_EQ(effect_row(1997, kMissing, kMissing, kMissing), "1997       NA       NA       NA");
    EXPECT_EQ(effect_row(12, -0.12345, 0.5, 2.0), "  12  -0.1235   0.5000   2.0000");

    // The fields are year, then each quantity followed by its variance. A variance of 0.04 prints
    // as 0.200. A variance of -0.09 prints as 0.300, because its absolute value is used. The row
    // is 4 + 8 × 10 = 84 characters.
    const StockSummaryYear row{2001,       1234.5678, 0.04, kMissing, kMissing,
                               98765.4321, -0.09,     0.45, kMissing};
    EXPECT_EQ(
        stock_summary_row(row),
        "2001  1234.568     0.200        NA        NA 98765.432     0.300     0.450        NA");
    EXPECT_EQ(stock_summary_row(row).size(), 84u);

    EXPECT_EQ(stock_summary_heading(2, 4),
              "Year       Rec                 SSB                 TSB             Mean Z 2-4");
    // The mean Z ages start at column 74, after the "Mean Z " label. A wider range such as "9-10"
    // therefore still ends the 84-character line.
    EXPECT_EQ(stock_summary_heading(9, 10).substr(74), "9-10");
    EXPECT_EQ(kStockSummaryUnits.size(), 84u);
    EXPECT_EQ(kSummaryFileHeading.size(), 84u);
}

// Values that fill their field or need more keep every digit and a blank before them, so
// that no two numbers read as one; the rest stay in their columns where they can.
TEST(FitReport, RowsWithWideValues) {
    // A field too narrow for its value is dropped in favour of a single leading blank. The label
    // still keeps its 4 characters.
    struct Case {
        int label;
        double est, se, initial;
        const char* row;
    } effects[] = {
        {1999, 1687.3554, 1567.519, -1.7918, "1999 1687.3554 1567.5190 -1.7918"},
        {2, 71.19075, 5385.2517, 1.0, "   2  71.1907 5385.2517  1.0000"},
        {1, 1e13, 966.2837, 1.0, "   1 10000000000000.0000 966.2837 1.0000"},
        {2001, -228.3221, 121.4009, -0.6931, "2001 -228.3221 121.4009 -0.6931"},
    };
    for (const auto& c : effects) EXPECT_EQ(effect_row(c.label, c.est, c.se, c.initial), c.row);

    // The 15-digit recruitment pushes the following fields right. The NA after it then shrinks to
    // keep the later columns aligned where it can.
    const StockSummaryYear wide{2005,       2.1e14, 0.04,     kMissing, kMissing,
                                123456.789, 0.09,   -10000.5, kMissing};
    EXPECT_EQ(
        stock_summary_row(wide),
        "2005 210000000000000.000 0.200  NA        NA 123456.789    0.300 -10000.500       NA");
}

// A 101 × 101 matrix gives 101 records. Each record is a line of 100 values and a line of one,
// ending in CRLF. Both kMissing and NaN print as -99.0000. The file size is therefore 101 × (800 +
// 2 + 8 + 2) bytes.
TEST(FitReport, CovarianceRowsOfMoreThanHundredValuesGoOnInFurtherLines) {
    const test_helpers::TempCurrentDir dir("kovra-report");
    const int n = 101;
    std::vector<double> c(std::size_t(n * n), 0.5);
    c[1] = kMissing;
    c[2] = std::nan("");
    write_covariance_file(c, n);
    const std::string all = test_helpers::read_file("kovravar.dat");

    // Each of the 101 records is a line of 100 values and a line of one.
    const std::string full_line = "  0.5000-99.0000-99.0000" + [] {
        std::string s;
        for (int i = 3; i < 100; ++i) s += "  0.5000";
        return s;
    }();
    ASSERT_GT(all.size(), full_line.size() + 12);
    EXPECT_EQ(all.substr(0, full_line.size() + 12), full_line + "\r\n  0.5000\r\n");
    EXPECT_EQ(all.size(), std::size_t(n) * (800 + 2 + 8 + 2));
}

// Opening a file in a folder that does not exist must throw OutputFileError, and the message must
// name the file.
TEST(FitReport, FileThatCannotBeCreated) {
    EXPECT_THROW(ResultFile("/nonexistent-folder/kovravar.dat"), OutputFileError);
    try {
        ResultFile f("/nonexistent-folder/kovravar.dat");
    } catch (const OutputFileError& e) {
        EXPECT_NE(std::string(e.what()).find("kovravar.dat"), std::string::npos);
    }
}

}  // namespace
}  // namespace kovra
