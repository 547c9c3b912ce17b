#include "age_regressions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "model/missing.h"
#include "temp_dir.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;

class AgeRegressions : public ::testing::Test {
  protected:
    // One series over two ages: the index of age 2 in year k + 1 follows that of age 1
    // in year k.
    void run(const std::vector<double>& x, const std::vector<double>& y) {
        const int ny = int(x.size()) + 1;
        survey = Array<double, 3>({Bounds{1, 1}, Bounds{1, 2}, Bounds{1, ny}}, kMissing);
        for (std::size_t k = 0; k < x.size(); ++k) {
            survey(1, 1, int(k) + 1) = is_missing(x[k]) ? kMissing : std::exp(x[k]);
            survey(1, 2, int(k) + 2) = is_missing(y[k]) ? kMissing : std::exp(y[k]);
        }
        records = Array<AgeRegression, 3>({Bounds{1, 1}, Bounds{1, 2}, Bounds{1, 2}});
        records(1, 1, 2).x_values.fill(3.0);  // stale values of a record that has no pair
        names = Vec<std::string>({Bounds{1, 1}}, "BTS  ");
        out.lines.clear();
        index_age_regressions(survey.view(), 2, ny, 1, records.view(), names.view(), 4, out);
    }

    Array<double, 3> survey;
    Array<AgeRegression, 3> records;
    Vec<std::string> names;
    LineBuffer out;
    test_helpers::TempCurrentDir dir_{"kovra-regressions"};  // the message files go here
};

// The band of a fitted line with the residual variance over n - 1 and F(1, n - 1).
void expect_band(const AgeRegression& r, const std::vector<double>& x, const std::vector<double>& y,
                 double f) {
    const std::size_t n = x.size();
    double xbar = 0, sxx = 0, s2 = 0, ebar = 0;
    for (double v : x) xbar += v / double(n);
    for (double v : x) sxx += (v - xbar) * (v - xbar);
    std::vector<double> e(n);
    for (std::size_t k = 0; k < n; ++k)
        e[k] = y[k] - r.intercept - r.slope * x[k], ebar += e[k] / double(n);
    for (double v : e) s2 += (v - ebar) * (v - ebar) / double(n - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const double se =
            std::sqrt(1.0 / double(n) + (x[k] - xbar) * (x[k] - xbar) / sxx) * std::sqrt(s2);
        EXPECT_DOUBLE_EQ(r.x_values[k], x[k]);
        EXPECT_NEAR(r.fitted_values[k], r.intercept + r.slope * x[k], 1e-12);
        EXPECT_NEAR(r.se_fitted[k], se, 1e-12);
        EXPECT_NEAR(r.half_width[k], std::sqrt(f) * se, 1e-9);
        EXPECT_NEAR(r.upper_bound[k], r.fitted_values[k] + r.half_width[k], 1e-12);
        EXPECT_NEAR(r.lower_bound[k], r.fitted_values[k] - r.half_width[k], 1e-12);
    }
    EXPECT_EQ(r.x_values[n], kMissing);
    EXPECT_EQ(r.se_fitted[n], kMissing);
}

TEST_F(AgeRegressions, KnownLineWithThreePoints) {
    const std::vector<double> x{0.0, 1.0, 2.0}, y{0.5, 1.6, 2.1};  // about 0.6 + 0.8 x
    run(x, y);
    const AgeRegression& r = records(1, 2, 1);
    // Least squares by hand: xbar 1, ybar 1.4, Sxy 1.6, Sxx 2.
    EXPECT_NEAR(r.slope, 0.8, 1e-12);
    EXPECT_NEAR(r.intercept, 0.6, 1e-12);
    expect_band(r, x, y, 18.512820512820513);  // F(1, 2) at 0.95
    // RSS 0.06, SST 1.34: R2 = 95.5224 %.
    EXPECT_EQ(out.lines, (std::vector<std::string>{
                             "", "Linear regressions between log mean-std indices at age", "",
                             "BTS", "", "Y age   X age   I'cept   Slope    R2 (%)", "",
                             "   5        4   0.6000   0.8000  95.5224"}));
    for (double v : records(1, 1, 2).x_values) EXPECT_EQ(v, kMissing);
    EXPECT_TRUE(fs::exists("nag_advisory.txt"));
    EXPECT_TRUE(fs::exists("nag_error.txt"));
}

// An intercept that fills its 9 characters keeps a blank before it, apart from the X age.
TEST_F(AgeRegressions, WideValuesDoNotRunIntoTheAge) {
    run({0.0, 0.01, 0.02}, {-150.0, -149.0, -148.0});  // -150 + 100 x
    EXPECT_EQ(out.lines.back(), "   5        4 -150.0000 100.0000 100.0000");
}

TEST_F(AgeRegressions, KnownLineWithTenPoints) {
    std::vector<double> x, y;
    for (int k = 0; k < 10; ++k) {
        x.push_back(0.3 * k - 1.0);
        y.push_back(0.5 + 0.9 * x.back() + (k % 2 ? 0.05 : -0.05));
    }
    run(x, y);
    const AgeRegression& r = records(1, 2, 1);
    EXPECT_NEAR(r.slope, 0.9, 0.02);
    EXPECT_NEAR(r.intercept, 0.5, 0.02);
    expect_band(r, x, y, std::pow(2.2621571627409915, 2));  // F(1, 9) = t(9)^2
}

TEST_F(AgeRegressions, PairsWithoutALine) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {"two complete points", {0.0, 1.0, kMissing}, {0.5, 1.2, 2.0}},
        {"all x equal", {0.7, 0.7, 0.7}, {0.1, 0.2, 0.4}},
    };
    for (const auto& c : cases) {
        run(c.x, c.y);
        EXPECT_EQ(out.lines.back(), "   5        4       NA       NA       NA") << c.name;
        for (double v : records(1, 2, 1).x_values) EXPECT_EQ(v, kMissing) << c.name;
        for (double v : records(1, 2, 1).se_fitted) EXPECT_EQ(v, kMissing) << c.name;
    }
}

TEST_F(AgeRegressions, ZeroIndexIsMissingAndAllYEqualHasNoR2) {
    // An index of 0 has no log: the point of year 2 drops out, three points remain.
    run({0.0, 1.0, 2.0, 3.0}, {1.0, 1.0, 1.0, 1.0});
    survey(1, 1, 2) = 0.0;
    out.lines.clear();
    index_age_regressions(survey.view(), 2, 5, 1, records.view(), names.view(), 4, out);
    const AgeRegression& r = records(1, 2, 1);
    EXPECT_EQ(r.x_values[2], 3.0);
    EXPECT_EQ(r.x_values[3], kMissing);
    EXPECT_EQ(out.lines.back(), "   5        4   1.0000   0.0000       NA");
}

}  // namespace
}  // namespace kovra
