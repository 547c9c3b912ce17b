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
        {-150.0, {K::fixed, 5}, "**********"},
        {-99.99999, {K::fixed, 5}, "-99.99999"},
        {-1e-7, {K::fixed, 5}, "  0.00000"},
    };
    for (const auto& c : cases) EXPECT_EQ(double_text(c.value, c.format), c.text) << c.value;
}

TEST(NumberText, IntegersAndAsterisks) {
    EXPECT_EQ(integer_text(1987, 4), "1987");
    EXPECT_EQ(integer_text(987, 4), " 987");
    EXPECT_EQ(integer_text(12345, 4), "**********");
    EXPECT_EQ(integer_text(-5, 2), "-5");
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

TEST(TableWriters, MatrixCutAtTwentyFiveColumnsAndWideLabels) {
    Array<double, 2> m({Bounds{1, 26}, Bounds{1, 1}}, 1.0);
    LineBuffer out;
    write_matrix(out, 26, 1, m.view(), 95, 2000, "Wide", "Year", {K::fixed, 5});
    EXPECT_EQ(out.lines[5].size(), 4u + 25 * 10);
    // Labels 100 and above do not fit their two digits.
    EXPECT_NE(out.lines[4].find("        **********"), std::string::npos);

    LineBuffer empty;
    write_matrix(empty, 0, 2, m.view(), 1, 2000, "None", "Year", {K::fixed, 5});
    EXPECT_EQ(trim_right(empty.lines[4]), "Year");
    EXPECT_EQ(empty.lines[5], "2000");
}

TEST(FortranFields, ResultFileDescriptors) {
    EXPECT_EQ(fortran_f(-99.0, 9, 3), "  -99.000");
    EXPECT_EQ(fortran_f(123456.0, 9, 3), "*********");
    EXPECT_EQ(fortran_f(0.1234, 8, 4), "  0.1234");
    EXPECT_EQ(fortran_f(-0.1234, 7, 4), "-0.1234");
    EXPECT_EQ(fortran_f(-0.1234, 6, 4), "-.1234");
    EXPECT_EQ(fortran_f(1.0, 6, 2), "  1.00");
    EXPECT_EQ(fortran_f(42.0, 4, 0), " 42.");
    EXPECT_EQ(fortran_es(-99.0, 15, 5), "   -9.90000E+01");
    EXPECT_EQ(fortran_es(12345.678, 12, 3), "   1.235E+04");
    EXPECT_EQ(fortran_es(0.0, 12, 3), "   0.000E+00");
    EXPECT_EQ(fortran_es(1e200, 12, 3), "   1.000+200");
    EXPECT_EQ(fortran_i(2005, 6), "  2005");
    EXPECT_EQ(fortran_i(123, 2), "**");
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
