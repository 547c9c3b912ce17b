// Records that the model fit and the regressions between ages leave in the data model, and
// the mode of the fit that the data model remembers.
#pragma once

#include <array>
#include <string>

namespace kovra {

// What a model fit prints, asks and writes: the kind of run that calls it.
enum class FitMode : int {
    scan = 0,      // prints nothing, never asks; writes kovravar.dat
    peel = 1,      // prints its result-code line; may ask the re-run question
    standard = 2,  // full report; writes kovravar.dat, kovra_sum.dat, kovra_res.dat
};

// Outcome of one model fit: the minimiser's result code and its verdict.
struct FitError {
    int ifail = 0;
    std::string fit_verdict;  // "Good solution", "KOVRA error", "Poor convergence", ...
};

inline constexpr int kRegressionPoints = 200;

// Regression of the log index at an older age on that at a younger age of the same
// cohorts. Entry k is drawn only where x_values[k] is not the missing value.
struct AgeRegression {
    double intercept = 0.0;
    double slope = 0.0;
    std::array<double, kRegressionPoints> x_values{};
    std::array<double, kRegressionPoints> fitted_values{};
    std::array<double, kRegressionPoints> se_fitted{};
    std::array<double, kRegressionPoints> half_width{};
    std::array<double, kRegressionPoints> upper_bound{};
    std::array<double, kRegressionPoints> lower_bound{};
};

}  // namespace kovra
