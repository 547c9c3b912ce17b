// Straight-line regression and the quantile of the F distribution.
#pragma once

#include <optional>
#include <span>

namespace kovra::numerics {

struct Line {
    double intercept = 0.0;
    double slope = 0.0;
};

// Least-squares line y = intercept + slope x through the points (x_k, y_k). None when
// the line is not determined: fewer than two points, x and y of different lengths, a
// value that is not finite, or all x equal.
std::optional<Line> fit_line(std::span<const double> x, std::span<const double> y);

// The value below which the F distribution with df1 and df2 degrees of freedom has
// probability p. None for p outside (0, 1) or degrees of freedom that are not positive.
std::optional<double> f_quantile(double p, double df1, double df2);

}  // namespace kovra::numerics
