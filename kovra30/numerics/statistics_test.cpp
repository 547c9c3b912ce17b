/*
 * Checks fit_line on points that lie exactly on a line and on each undetermined case, and
 * f_quantile against known values and its refusals.
 */
#include "statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kovra::numerics {
namespace {

TEST(Statistics, LineThroughPoints) {
    // The three points lie exactly on the line, so the fit recovers it to rounding.
    const std::vector<double> x{1.0, 2.0, 4.0}, y{1.4, 2.3, 4.1};  // 0.5 + 0.9 x
    const auto line = fit_line(x, y);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->intercept, 0.5, 1e-12);
    EXPECT_NEAR(line->slope, 0.9, 1e-12);
}

TEST(Statistics, UndeterminedLines) {
    const std::vector<double> one{1.0}, equal{2.0, 2.0, 2.0}, y3{1.0, 2.0, 3.0};
    const std::vector<double> with_nan{1.0, std::nan(""), 3.0};
    EXPECT_FALSE(fit_line(one, one));
    EXPECT_FALSE(fit_line(equal, y3));
    EXPECT_FALSE(fit_line(with_nan, y3));
    // Lengths 3 and 1 differ.
    EXPECT_FALSE(fit_line(y3, one));
}

TEST(Statistics, FQuantiles) {
    EXPECT_NEAR(*f_quantile(0.95, 1.0, 2.0), 18.512820512820513, 1e-9);
    // F(1, n) at 0.95 is the square of the t quantile at 0.975.
    EXPECT_NEAR(*f_quantile(0.95, 1.0, 10.0), std::pow(2.2281388519649385, 2), 1e-9);
    EXPECT_NEAR(*f_quantile(0.95, 1.0, 1.0), 161.44763879758615, 1e-6);
    // A df2 of 0 is not positive.
    EXPECT_FALSE(f_quantile(0.95, 1.0, 0.0));
    // p = 1 lies outside the open interval (0, 1).
    EXPECT_FALSE(f_quantile(1.0, 1.0, 2.0));
}

}  // namespace
}  // namespace kovra::numerics
