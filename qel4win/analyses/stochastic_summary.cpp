/*
 * Collects the iterations of a stochastic transition run and summarises them year by year.
 * StochasticAccumulators keeps two flat arrays, Σd and Σd², laid out year after year, each year's
 * block ordered Y/R, B/R, SSB/R and then each gear. accumulate_year adds one iteration's year to
 * them. summarise_stochastic reads each year back and passes every quantity separately to
 * summarise_quantity. The iteration count is not stored: the summary divides by the count its
 * caller passes, which must match the number of calls made for each year.
 */
#include "analyses/stochastic_summary.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "analyses/recruitment.h"
#include "dataset/checked_array.h"
#include "vpa/qmath.h"

namespace qel {

namespace {

// Relative difference between Σd²/I and d̄² below which the variance is rounding noise.
constexpr long double kVarianceTolerance = 1e-6L;
// Standard normal deviate of the 97.5% point.
constexpr long double kNormal975 = 1.96L;

// The quantities of a year in table order: Y/R, B/R, SSB/R, then the Y/R of each gear.
std::vector<long double> quantities(const TransitionYearValues& v) {
    // This order is the storage order of the accumulators, and from_quantities reads it back the
    // same way.
    std::vector<long double> q = {v.yield, v.biomass, v.ssb};
    q.insert(q.end(), v.gear_yield.begin(), v.gear_yield.end());
    return q;
}

TransitionYearValues from_quantities(const std::vector<long double>& q) {
    TransitionYearValues v;
    v.yield = q.at(0);
    v.biomass = q.at(1);
    v.ssb = q.at(2);
    // Needs at least three entries; the rest become the gear Y/R values.
    v.gear_yield.assign(q.begin() + 3, q.end());
    return v;
}

struct QuantitySummary {
    long double mean, variance, lower, upper, mode;
};

QuantitySummary summarise_quantity(long double base, long double sum, long double sum_sq,
                                   int iterations) {
    const long double I = iterations;
    const long double mean_deviation = qdiv(sum, I);
    const long double mean_square = qdiv(sum_sq, I);
    QuantitySummary s{};
    s.mean = finite(base + mean_deviation, "mean");
    // The mean is the base plus I deviations over I. Where the iterations end near 0 (a
    // stock that collapsed) each deviation is about minus the base, and what the sum leaves
    // is the rounding of adding them, of either sign: a mean within that rounding is 0.
    if (std::fabs(s.mean) <= I * LDBL_EPSILON * std::fabs(base)) s.mean = 0;
    if (mean_deviation == 0) {
        // The iterations may still spread around the base: their variance is Σd²/I.
        s.variance = mean_square;
    } else {
        // r is the relative excess of Σd²/I over d̄², so r·d̄² is the variance. With deviations 1,
        // 2, 3: d̄ = 2, Σd²/I = 14/3, r = (14/3)/4 − 1 = 1/6, and the variance is 1/6·4 = 2/3.
        // Identical iterations leave r within the tolerance, so the variance is exactly 0.
        const long double r = qdiv(qdiv(mean_square, mean_deviation), mean_deviation) - 1.0L;
        s.variance = std::fabs(r) > kVarianceTolerance
                         ? finite(r * mean_deviation * mean_deviation, "variance")
                         : 0.0L;
    }
    // lower, upper and mode keep the 0 from value-initialisation.
    if (s.mean == 0 && s.variance == 0) return s;  // 0 in every iteration
    // With m = 12 and v = 2/3 the ratio is 1 + (2/3)/144 ≈ 1.00463, and σ² is its log.
    const long double ratio = qdiv(s.variance, s.mean * s.mean) + 1.0L;
    const long double sigma2 = qln(ratio);
    const long double mu = qln(s.mean) - sigma2 / 2;
    // A variance below −tolerance·d̄² makes σ² negative; fabs keeps the square root real.
    const long double spread = kNormal975 * std::sqrt(std::fabs(sigma2));
    s.lower = qexp(mu - spread);
    s.upper = qexp(mu + spread);
    s.mode = lognormal_mode(s.mean, s.variance);
    return s;
}

}  // namespace

StochasticAccumulators::StochasticAccumulators(int years, TransitionYearValues base)
    : base_(std::move(base)), years_(years) {
    if (years < 0) throw ArrayError("negative number of years " + std::to_string(years));
    // years × (3 + gears) zeros; for example, 2 years and 2 gears give 10.
    sum_.assign(static_cast<std::size_t>(years) * static_cast<std::size_t>(quantities()), 0.0L);
    // Σd² uses the same layout and starts at zero as well.
    sum_sq_ = sum_;
}

std::size_t StochasticAccumulators::first(int year) const {
    if (year < 1 || year > years_)
        throw ArrayError("year " + std::to_string(year) + " outside 1.." + std::to_string(years_));
    // With 2 gears (5 quantities), year 3 starts at offset 10.
    return static_cast<std::size_t>(year - 1) * static_cast<std::size_t>(quantities());
}

TransitionYearValues StochasticAccumulators::values_at(const std::vector<long double>& sums,
                                                       int year) const {
    // first() checks the year before the array is indexed.
    const long double* q = &sums[first(year)];
    TransitionYearValues v;
    v.yield = q[0];
    v.biomass = q[1];
    v.ssb = q[2];
    v.gear_yield.assign(q + 3, q + quantities());
    return v;
}

TransitionYearValues StochasticAccumulators::sum(int year) const {
    return values_at(sum_, year);
}

TransitionYearValues StochasticAccumulators::sum_of_squares(int year) const {
    return values_at(sum_sq_, year);
}

void StochasticAccumulators::accumulate_year(int year, const TransitionYearValues& values) {
    const std::size_t at = first(year);
    // Both this check and first() run before any sum is touched, so a throw leaves the
    // accumulators unchanged.
    if (values.gear_yield.size() != base_.gear_yield.size())
        throw ArrayError("yield of " + std::to_string(values.gear_yield.size()) +
                         " gears for a run with " + std::to_string(gears()));
    long double* s = &sum_[at];
    long double* s2 = &sum_sq_[at];
    const auto add = [&](int q, long double value, long double base) {
        const long double d = value - base;
        s[q] += d;
        s2[q] += d * d;
    };
    add(0, values.yield, base_.yield);
    add(1, values.biomass, base_.biomass);
    add(2, values.ssb, base_.ssb);
    // The gears occupy slots 3 onward, in the base's gear order.
    for (int j = 0; j < gears(); ++j) add(3 + j, values.gear_yield[j], base_.gear_yield[j]);
}

StochasticSummary summarise_stochastic(const StochasticAccumulators& accumulators, int iterations) {
    const std::vector<long double> base = quantities(accumulators.base());
    StochasticSummary out;
    for (int y = 1; y <= accumulators.years(); ++y) {
        const std::vector<long double> s = quantities(accumulators.sum(y));
        const std::vector<long double> s2 = quantities(accumulators.sum_of_squares(y));
        std::vector<long double> mean(base.size()), variance(base.size()), lower(base.size()),
            upper(base.size()), mode(base.size());
        for (std::size_t q = 0; q < base.size(); ++q) {
            // Each quantity is summarised independently from its own base and sums.
            const QuantitySummary r = summarise_quantity(base[q], s[q], s2[q], iterations);
            mean[q] = r.mean;
            variance[q] = r.variance;
            lower[q] = r.lower;
            upper[q] = r.upper;
            mode[q] = r.mode;
        }
        // Every block gets one entry per year, in year order, so index year − 1 is the same year
        // in each block.
        out.means.push_back(from_quantities(mean));
        out.variances.push_back(from_quantities(variance));
        out.lower.push_back(from_quantities(lower));
        out.upper.push_back(from_quantities(upper));
        out.modes.push_back(from_quantities(mode));
    }
    return out;
}

}  // namespace qel
