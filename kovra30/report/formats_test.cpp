#include "formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/missing.h"

namespace kovra {
namespace {

using K = NumberFormat::Kind;

std::string trim_left(const std::string& s) {
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

Array<double, 1> vec(std::vector<double> v) {
    Array<double, 1> a({Bounds{1, static_cast<long long>(v.size())}});
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<long long>(i + 1)) = v[i];
    return a;
}

// rows x cols, filled column by column from v.
Array<double, 2> mat(int rows, int cols, std::vector<double> v) {
    Array<double, 2> a({Bounds{1, rows}, Bounds{1, cols}});
    std::size_t n = 0;
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r) a(r, c) = v[n++];
    return a;
}

TEST(NumberText, FieldTexts) {
    struct Case {
        double value;
        NumberFormat format;
        const char* text;
    } cases[] = {
        {0.5, {K::fixed, 5}, "  0.50000"},
        {-0.5, {K::fixed, 5}, " -0.50000"},
        {123456.0, {K::fixed, 0}, "  123456."},
        {123456.4, {K::fixed, 0}, "  123456."},
        {12345.67, {K::fixed, 1}, "  12345.7"},
        {-1234.567, {K::fixed, 2}, " -1234.57"},
        {1234567.0, {K::scientific, 1}, "  1.2E+06"},
        {0.00003, {K::scientific, 1}, "  3.0E-05"},
        {0.0, {K::scientific, 1}, "  0.0E+00"},
        {-2.5, {K::scientific, 1}, " -2.5E+00"},
        {1e100, {K::scientific, 1}, "  1.0+100"},
        {-1.5e-150, {K::scientific, 1}, " -1.5-150"},
        {996000.0, {K::scientific, 1}, "  1.0E+06"},
        // Too wide for the field: every digit kept, wider than the field.
        {-150.0, {K::fixed, 5}, "-150.00000"},
        {-1234567.0, {K::fixed, 0}, "-1234567."},
        {-99.99999, {K::fixed, 5}, "-99.99999"},
        {-1e-7, {K::fixed, 5}, "  0.00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(double_text(c.value, c.format), c.text) << c.value;
}

TEST(NumberText, IntegersKeepEveryDigit) {
    EXPECT_EQ(integer_text(1987, 4), "1987");
    EXPECT_EQ(integer_text(987, 4), " 987");
    EXPECT_EQ(integer_text(12345, 4), "12345");
    EXPECT_EQ(integer_text(-5, 2), "-5");
}

// Fields one after the other, as a table row or a result record sets them: "width:text"
// for a field, plain text for a piece taken as it stands.
TEST(FieldLine, ValuesNeitherCutNorRunTogether) {
    using S = FieldLine::Spacing;
    struct Case {
        S spacing;
        std::vector<std::string> pieces;
        const char* line;
    } cases[] = {
        // Fields that fit are joined as they stand.
        {S::blank_between, {"4:1999", "9: 0.5000", "9:       NA"}, "1999   0.5000       NA"},
        // A value that fills its field would run into the one before it: one blank
        // before it, and the line goes on from there.
        {S::blank_between,
         {"4:1999", "9:1687.3554", "9:1567.5190", "9:-1.7918"},
         "1999 1687.3554 1567.5190 -1.7918"},
        // A value wider than its field; the fields after it come back to their columns
        // as far as their blanks allow.
        {S::blank_between,
         {"6:2", "6:1200.00", "6:1.00", "12:5.000E-01"},
         "     2 1200.00 1.00  5.000E-01"},
        {S::blank_between, {"6:2", "6:400.00", "6:1.00"}, "     2 400.00 1.00"},
        {S::blank_between,
         {"4:2005", "10:210000000000000.000", "10:100.867", "10:NA", "10:NA"},
         "2005 210000000000000.000 100.867 NA       NA"},
        // After a text that ends in a blank, a value that fills its field touches nothing.
        {S::blank_between,
         {"Run  43 of  45:  ", "6:4", "10:1200.00"},
         "Run  43 of  45:       4   1200.00"},
        {S::blank_between, {"Biomass index", "2:1"}, "Biomass index 1"},
        {S::blank_between, {"Biomass index", "2:12"}, "Biomass index 12"},
        {S::blank_between, {"4:12345", "2:7"}, "12345 7"},
        // A file read by columns: a value that fills its field exactly stays in it.
        {S::fixed_columns,
         {"8:0.5000", "8:-99.0000", "8:1234.5678", "8:0.5000"},
         "  0.5000-99.0000 1234.5678 0.5000"},
    };
    for (const auto& c : cases) {
        FieldLine line(c.spacing);
        for (const std::string& piece : c.pieces) {
            const auto colon = piece.find(':');
            if (colon == std::string::npos || piece.find_first_not_of("0123456789") != colon)
                line.text(piece);
            else
                line.field(piece.substr(colon + 1), std::stoi(piece.substr(0, colon)));
        }
        EXPECT_EQ(line.str(), c.line);
    }
}

TEST(FormatChoice, TierBoundaries) {
    struct Case {
        double largest;
        NumberFormat vector, matrix;
    } cases[] = {
        {1e6, {K::scientific, 1}, {K::scientific, 1}},
        {999999.0, {K::fixed, 0}, {K::fixed, 0}},
        {1e5, {K::fixed, 0}, {K::fixed, 0}},
        {1e4, {K::fixed, 1}, {K::fixed, 1}},
        {1e3, {K::fixed, 2}, {K::fixed, 2}},
        {100, {K::fixed, 3}, {K::fixed, 3}},
        {10, {K::fixed, 4}, {K::fixed, 4}},
        {9.99, {K::fixed, 5}, {K::fixed, 5}},
        {1e-4, {K::fixed, 5}, {K::fixed, 5}},
        {5e-5, {K::scientific, 1}, {K::fixed, 5}},
        {0.0, {K::scientific, 1}, {K::fixed, 5}},
    };
    for (const auto& c : cases) {
        auto v = vec({c.largest / 2, c.largest, kMissing});
        auto m = mat(1, 3, {c.largest / 2, c.largest, kMissing});
        EXPECT_EQ(choose_vector_format(v.view(), {}), c.vector) << c.largest;
        EXPECT_EQ(choose_matrix_format(m.view(), {}), c.matrix) << c.largest;
    }
}

TEST(FormatChoice, NegativeValuesCountByMagnitudeAndMissingDoesNotCount) {
    // Log residuals: all negative, so they must still fit their field.
    auto residuals = vec({-2.5, -0.2, -1.0});
    EXPECT_EQ(choose_vector_format(residuals.view(), {}), (NumberFormat{K::fixed, 5}));
    auto m = mat(2, 1, {5.0, -150.0});
    const auto f = choose_matrix_format(m.view(), {});
    EXPECT_EQ(f, (NumberFormat{K::fixed, 3}));
    EXPECT_EQ(double_text(-150.0, f), " -150.000");
    auto missing = vec({kMissing, kMissing});
    EXPECT_EQ(choose_vector_format(missing.view(), {}), (NumberFormat{K::scientific, 1}));
    auto mixed = vec({kMissing, 3.0});
    EXPECT_EQ(choose_vector_format(mixed.view(), {}), (NumberFormat{K::fixed, 5}));
}

TEST(FormatChoice, NotANumberFirstKeepsPreviousFormat) {
    const NumberFormat previous{K::fixed, 2};
    auto v = vec({std::nan(""), 5.0});
    EXPECT_EQ(choose_vector_format(v.view(), previous), previous);
    auto w = vec({5.0, std::nan("")});
    EXPECT_EQ(choose_vector_format(w.view(), previous), (NumberFormat{K::fixed, 5}));
    Array<double, 1> empty({Bounds{1, 0}});
    EXPECT_EQ(choose_vector_format(empty.view(), previous), (NumberFormat{K::scientific, 1}));
}

TEST(TableWriters, ColumnVector) {
    auto v = vec({1.5, kMissing, 12.25});
    LineBuffer out;
    const auto f = choose_vector_format(v.view(), {});
    write_column_vector(out, 3, v.view(), 998, "Landings", "Year", f);
    // The 4-decimal field is chosen from 12.25.
    ASSERT_EQ(out.lines.size(), 7u);
    EXPECT_EQ(out.lines[1], "Landings");
    EXPECT_EQ(out.lines[4], " 998    1.5000");
    EXPECT_EQ(out.lines[5], " 999        NA");
    EXPECT_EQ(out.lines[6], "1000   12.2500");
    EXPECT_EQ(out.lines[3], "Year  Landings");
}

TEST(TableWriters, MatrixLayoutAndMissing) {
    // 2 ages x 2 years: element (age, year)
    auto m = mat(2, 2, {0.5, kMissing, 1.25, 2.0});
    LineBuffer out;
    write_matrix(out, 2, 2, m.view(), 1, 1990, "Catch numbers-at-age", "Year",
                 choose_matrix_format(m.view(), {}));
    ASSERT_EQ(out.lines.size(), 7u);
    EXPECT_EQ(out.lines[0], "");
    EXPECT_EQ(out.lines[1], "Catch numbers-at-age");
    EXPECT_EQ(out.lines[3], "      Age");
    EXPECT_EQ(out.lines[4].size(), 255u);
    EXPECT_EQ(trim_right(out.lines[4]), "Year         1         2");
    EXPECT_EQ(out.lines[5], "1990   0.50000        NA");
    EXPECT_EQ(out.lines[6], "1991   1.25000   2.00000");
}

TEST(TableWriters, ValueTooWideForItsFieldKeepsItsDigitsAndTheColumnsAfterIt) {
    // The format of a table whose largest value is 5 does not hold -150 in 9 characters.
    auto m = mat(3, 2, {-150.0, 1.0, 2.5, 5.0, kMissing, -1500.0});
    auto v = vec({-150.0, 1.0});
    LineBuffer out;
    write_matrix(out, 3, 2, m.view(), 1, 1990, "Matrix", "Year", {K::fixed, 5});
    write_column_vector(out, 2, v.view(), 1990, "Vector", "Year", {K::fixed, 5});
    EXPECT_EQ(out.lines[5], "1990 -150.00000  1.00000   2.50000");
    EXPECT_EQ(out.lines[6], "1991   5.00000        NA -1500.00000");
    EXPECT_EQ(out.lines[11], "1990 -150.00000");
}

// A matrix of more than 25 rows goes on in blocks of at most 25 below its first, each
// with its heading and a line for every column, so that every value shows and no line
// passes 255 characters; one of 25 rows or fewer is a single block as it always was.
TEST(TableWriters, WideMatrixGoesOnInBlocksOfTwentyFiveColumns) {
    struct Case {
        int nrow;
        std::vector<int> block_rows;  // rows of the matrix in each block
    } cases[] = {{25, {25}}, {26, {25, 1}}, {30, {25, 5}}, {50, {25, 25}}, {51, {25, 25, 1}}};
    const int ncol = 3;
    for (const auto& c : cases) {
        // Element (j, k) is j + k / 10, so that each value tells where it stands.
        Array<double, 2> m({Bounds{1, c.nrow}, Bounds{1, ncol}});
        for (int j = 1; j <= c.nrow; ++j)
            for (int k = 1; k <= ncol; ++k) m(j, k) = j + k / 10.0;
        LineBuffer out;
        write_matrix(out, c.nrow, ncol, m.view(), 0, 1980, "Catch numbers-at-age", "Year",
                     choose_matrix_format(m.view(), {}));
        ASSERT_EQ(out.lines.size(), 2 + c.block_rows.size() * (3 + ncol)) << c.nrow;
        EXPECT_EQ(out.lines[1], "Catch numbers-at-age");
        std::size_t at = 2;
        int first_row = 1;
        for (int rows : c.block_rows) {
            EXPECT_EQ(out.lines[at], "");
            EXPECT_EQ(out.lines[at + 1], "      Age");
            std::string heading = "Year";
            for (int j = first_row; j < first_row + rows; ++j) heading += integer_text(j - 1, 10);
            EXPECT_EQ(trim_right(out.lines[at + 2]), heading);
            EXPECT_EQ(out.lines[at + 2].size(), 255u);
            for (int k = 1; k <= ncol; ++k) {
                std::string line = integer_text(1979 + k, 4);
                for (int j = first_row; j < first_row + rows; ++j)
                    line += " " + double_text(m(j, k), {K::fixed, 4});
                EXPECT_EQ(out.lines[at + 2 + k], line);
                EXPECT_LE(out.lines[at + 2 + k].size(), 255u);
            }
            at += 3 + ncol;
            first_row += rows;
        }
    }
}

TEST(TableWriters, WideLabelsAndEmptyMatrices) {
    Array<double, 2> m({Bounds{1, 26}, Bounds{1, 1}}, 1.0);
    LineBuffer out;
    write_matrix(out, 25, 1, m.view(), 95, 2000, "Wide", "Year", {K::fixed, 5});
    EXPECT_EQ(out.lines[5].size(), 4u + 25 * 10);
    // Labels 100 and above take a third digit, still under their values.
    EXPECT_NE(out.lines[4].find("        99       100       101"), std::string::npos);

    LineBuffer empty;
    write_matrix(empty, 0, 2, m.view(), 1, 2000, "None", "Year", {K::fixed, 5});
    ASSERT_EQ(empty.lines.size(), 7u);
    EXPECT_EQ(trim_right(empty.lines[4]), "Year");
    EXPECT_EQ(empty.lines[5], "2000");
}

TEST(FortranFields, ResultFileDescriptors) {
    EXPECT_EQ(fortran_f(-99.0, 9, 3), "  -99.000");
    EXPECT_EQ(fortran_f(123456.0, 9, 3), "123456.000");
    EXPECT_EQ(fortran_f(0.1234, 8, 4), "  0.1234");
    EXPECT_EQ(fortran_f(-0.1234, 7, 4), "-0.1234");
    EXPECT_EQ(fortran_f(-0.1234, 6, 4), "-.1234");
    EXPECT_EQ(fortran_f(-0.1234, 5, 4), "-0.1234");
    EXPECT_EQ(fortran_f(1.0, 6, 2), "  1.00");
    EXPECT_EQ(fortran_f(42.0, 4, 0), " 42.");
    EXPECT_EQ(fortran_es(-99.0, 15, 5), "   -9.90000E+01");
    EXPECT_EQ(fortran_es(12345.678, 12, 3), "   1.235E+04");
    EXPECT_EQ(fortran_es(0.0, 12, 3), "   0.000E+00");
    EXPECT_EQ(fortran_es(1e200, 12, 3), "   1.000+200");
    EXPECT_EQ(fortran_i(2005, 6), "  2005");
    EXPECT_EQ(fortran_i(123, 2), "123");
    EXPECT_EQ(fortran_es(-1.5e-150, 9, 3), "-1.500-150");
}

// The digits are those printf writes, halfway cases and all (the files have always been
// written that way).
TEST(FortranFields, DigitsAreThoseOfPrintf) {
    std::vector<double> values{0.0, -0.0, 5e-5, -5e-5, 0.125, 2.5, -99.0, 1e-300, 999.99995};
    for (int k = -2000; k <= 2000; ++k) values.push_back(k * 0.00005), values.push_back(k / 64.0);
    for (int k = 1; k <= 200; ++k) values.push_back(std::pow(-1.7, k % 40) * std::sin(k));
    for (double v : values)
        for (int d = 0; d <= 5; ++d) {
            char f[64], e[64];
            std::snprintf(f, sizeof f, "%.*f", d, v);
            std::snprintf(e, sizeof e, "%.*E", d, v);
            std::string fixed = f;
            if (d == 0) fixed += '.';
            if (fixed.find_first_of("123456789") == std::string::npos && fixed[0] == '-')
                fixed.erase(0, 1);  // a value that rounds to zero has no sign
            EXPECT_EQ(trim_left(fortran_f(v, 40, d)), fixed) << v << " " << d;
            const std::string sci = e;
            if (sci.size() - sci.find('E') == 4) {  // two exponent digits
                EXPECT_EQ(trim_left(fortran_es(v, 40, d)), sci) << v << " " << d;
            }
        }
}

}  // namespace
}  // namespace kovra
