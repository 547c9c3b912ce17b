/*
 * Wraps two library routines, a least-squares straight-line fit and the inverse F distribution
 * function. Both return an empty optional for undetermined or non-finite inputs and for failing or
 * non-finite results. Each first installs the error handler.
 */
#include "statistics.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_fit.h>

#include <algorithm>
#include <cmath>

#include "gsl_messages.h"

namespace kovra::numerics {

std::optional<Line> fit_line(std::span<const double> x, std::span<const double> y) {
    install_error_handler();
    if (x.size() != y.size() || x.size() < 2) return std::nullopt;
    auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(x.begin(), x.end(), finite) || !std::all_of(y.begin(), y.end(), finite))
        return std::nullopt;
    // With every x equal the slope is not determined (the library would return NaN).
    if (std::all_of(x.begin(), x.end(), [&](double v) { return v == x.front(); }))
        return std::nullopt;
    Line line;
    double cov00 = 0, cov01 = 0, cov11 = 0, sumsq = 0;
    // Spans are contiguous, so both strides are 1.
    const int status = gsl_fit_linear(x.data(), 1, y.data(), 1, x.size(), &line.intercept,
                                      &line.slope, &cov00, &cov01, &cov11, &sumsq);
    // A non-zero status or a coefficient that is not finite still yields none.
    if (status != 0 || !std::isfinite(line.intercept) || !std::isfinite(line.slope))
        return std::nullopt;
    return line;
}

std::optional<double> f_quantile(double p, double df1, double df2) {
    install_error_handler();
    // The comparisons are negated so that a NaN p or NaN degrees of freedom fail them and are
    // refused too.
    if (!(p > 0.0 && p < 1.0) || !(df1 > 0.0) || !(df2 > 0.0) || !std::isfinite(df1) ||
        !std::isfinite(df2))
        return std::nullopt;
    const double q = gsl_cdf_fdist_Pinv(p, df1, df2);
    // A quantile that is not finite is refused as well.
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

}  // namespace kovra::numerics
