/*
 * Fits, for each series and each pair of model ages, a straight line through the log index of the
 * older age against that of the younger age of the same cohort, a lag of years later.
 * index_age_regressions builds each series' log index, collects the complete point pairs and
 * passes pairs with at least kMinimumPoints to fit_pair, which fills the record and returns the
 * intercept, slope and R2 for the printed row. Records are preset to missing first, so a pair
 * without a line keeps no values from an earlier call. Notes from fit_pair become advisories,
 * written with the library messages after all series.
 */
#include "age_regressions.h"

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/fit_report.h"
#include "model/missing.h"
#include "numerics/gsl_messages.h"
#include "numerics/statistics.h"
#include "report/formats.h"

namespace kovra {
namespace {

constexpr int kMinimumPoints = 3;
constexpr double kBandProbability = 0.95;

// Puts the missing value in both coefficients and every slot of the six point arrays.
void preset(AgeRegression& r) {
    r.intercept = r.slope = kMissing;
    for (auto* a : {&r.x_values, &r.fitted_values, &r.se_fitted, &r.half_width, &r.upper_bound,
                    &r.lower_bound})
        a->fill(kMissing);
}

std::string value_text(std::optional<double> v) {
    // An absent or non-finite value prints as NA, right-aligned in the same 9 characters as a
    // number.
    if (!v || !std::isfinite(*v)) return "       NA";
    return double_text(*v, NumberFormat{NumberFormat::Kind::fixed, 4});
}

struct PairFit {
    std::optional<double> intercept, slope, r2;
};

// Fits the line, fills the record and returns what the table shows. `note` receives
// why a pair with enough points has no line.
PairFit fit_pair(const std::vector<double>& x, const std::vector<double>& y, AgeRegression& rec,
                 std::string& note) {
    PairFit out;
    const std::size_t n = x.size();
    const auto line = numerics::fit_line(x, y);
    // fit_line gives no line when all X values are equal.
    if (!line) {
        note = "all X values are equal; no line is fitted";
        return out;
    }
    const double b0 = line->intercept, b1 = line->slope;
    double xbar = 0.0, ybar = 0.0, ebar = 0.0;
    std::vector<double> fitted(n), e(n);
    for (std::size_t k = 0; k < n; ++k) {
        fitted[k] = b0 + b1 * x[k];
        e[k] = y[k] - fitted[k];
        xbar += x[k];
        ybar += y[k];
        ebar += e[k];
    }
    xbar /= double(n);
    ybar /= double(n);
    ebar /= double(n);
    double s2 = 0.0, sxx = 0.0, rss = 0.0, sst = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        // The residual variance divides by n - 1, and the band below uses F(1, n - 1).
        s2 += (e[k] - ebar) * (e[k] - ebar);
        sxx += (x[k] - xbar) * (x[k] - xbar);
        rss += e[k] * e[k];
        sst += (y[k] - ybar) * (y[k] - ybar);
    }
    // The caller passes at least 3 points, so n - 1 is at least 2.
    s2 /= double(n - 1);
    out.intercept = b0;
    out.slope = b1;
    const bool all_y_equal =
        std::all_of(y.begin(), y.end(), [&](double v) { return v == y.front(); });
    // Example: RSS 0.06 and SST 1.34 give (1 - 0.0448) * 100 = 95.52 %.
    if (!all_y_equal && sst > 0.0)
        out.r2 = (1.0 - rss / sst) * 100.0;
    else
        note = "all Y values are equal; R2 is not defined";

    // If the quantile cannot be computed, f is NaN, and every half-width and bound derived from it
    // is stored as missing.
    const double f =
        numerics::f_quantile(kBandProbability, 1.0, double(n - 1)).value_or(std::nan(""));
    rec.intercept = b0;
    rec.slope = b1;
    // Only the first kRegressionPoints points are stored, but xbar, sxx and s2 are computed from
    // all n points.
    const std::size_t kept = std::min<std::size_t>(n, kRegressionPoints);
    if (kept < n)
        note = "only the first " + std::to_string(kRegressionPoints) + " of " + std::to_string(n) +
               " points are kept";
    for (std::size_t k = 0; k < kept; ++k) {
        // Standard error of the fitted value at x[k]: sqrt(s2 * (1/n + (x - xbar)^2 / Sxx)).
        const double se =
            std::sqrt(1.0 / double(n) + (x[k] - xbar) * (x[k] - xbar) / sxx) * std::sqrt(s2);
        const double half = std::sqrt(f) * se;
        auto put = [](double& slot, double v) { slot = std::isfinite(v) ? v : kMissing; };
        rec.x_values[k] = x[k];
        put(rec.fitted_values[k], fitted[k]);
        put(rec.se_fitted[k], se);
        put(rec.half_width[k], half);
        put(rec.upper_bound[k], fitted[k] + half);
        put(rec.lower_bound[k], fitted[k] - half);
    }
    return out;
}

}  // namespace

void index_age_regressions(ArrayView<const double, 3> survey, int num_ages, int num_years,
                           int num_surveys, ArrayView<AgeRegression, 3> age_regressions,
                           VecView<const std::string> survey_names, int model_first_age,
                           TextOutput& out) {
    numerics::install_error_handler();
    // Taking the library messages here discards any left from earlier work, so the error file
    // holds only this call's messages.
    numerics::take_library_messages();
    age_regressions.for_each(preset);
    std::vector<std::string> advisory;
    const int na = num_ages, ny = num_years;

    out.select();
    out.text("");
    out.text("Linear regressions between log mean-std indices at age");
    for (int s = 1; s <= num_surveys; ++s) {
        // Log index; missing where the index is missing, zero or below.
        Array<double, 2> log_index({Bounds{1, na}, Bounds{1, ny}}, kMissing);
        for (int a = 1; a <= na; ++a)
            for (int y = 1; y <= ny; ++y)
                if (const double v = survey(s, a, y); v > 0.0) log_index(a, y) = std::log(v);
        const std::string name(trim_right(survey_names(s)));
        out.text("");
        out.text(name);
        out.text("");
        out.text("Y age   X age   I'cept   Slope    R2 (%)");
        out.text("");
        // ax is the younger (X) age and ay the older (Y) age, so each unordered pair is fitted
        // once.
        for (int ax = 1; ax < na; ++ax)
            for (int ay = ax + 1; ay <= na; ++ay) {
                const int lag = ay - ax;
                std::vector<double> x, y;
                // Year k at age ax pairs with year k + lag at age ay; with lag 1 and ny 10 there
                // are 9 candidate points.
                for (int k = 1; k <= ny - lag; ++k) {
                    const double xv = log_index(ax, k), yv = log_index(ay, k + lag);
                    if (is_missing(xv) || is_missing(yv)) continue;
                    x.push_back(xv);
                    y.push_back(yv);
                }
                PairFit fit;
                // With fewer points the record stays preset, no note is added and the row prints
                // NA.
                if (x.size() >= kMinimumPoints) {
                    std::string note;
                    fit = fit_pair(x, y, age_regressions(s, ay, ax), note);
                    if (!note.empty())
                        advisory.push_back("Series " + std::to_string(s) + " (" + name +
                                           "), Y age " + std::to_string(model_first_age + ay - 1) +
                                           ", X age " + std::to_string(model_first_age + ax - 1) +
                                           ": " + note + ".");
                }
                FieldLine line;
                // Ages print as true ages: model_first_age + index - 1, so index 2 with first age
                // 4 is 5.
                line.field(integer_text(model_first_age + ay - 1, 4), 4)
                    .field(integer_text(model_first_age + ax - 1, 9), 9);
                for (const auto& v : {fit.intercept, fit.slope, fit.r2})
                    line.field(value_text(v), 9);
                out.text(line.str());
            }
    }
    // The message files are written only after every table and record is complete, so a write
    // error leaves those intact.
    write_message_file(kAdvisoryFile, advisory);
    write_message_file(kErrorFile, numerics::take_library_messages());
}

}  // namespace kovra
