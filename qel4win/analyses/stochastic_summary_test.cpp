#include "analyses/stochastic_summary.h"

#include <gtest/gtest.h>

#include "dataset/checked_array.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

TransitionYearValues values(long double yield, long double biomass, long double ssb,
                            std::vector<long double> gears) {
    return {yield, biomass, ssb, std::move(gears)};
}

double d(long double v) {
    return static_cast<double>(v);
}

// The limits and the mode of a quantity without spread are its mean.
void expect_no_spread(const StochasticSummary& s, int row, long double mean,
                      long double TransitionYearValues::*field) {
    EXPECT_NEAR(d(s.means[row].*field), d(mean), 1e-12);
    EXPECT_EQ(s.variances[row].*field, 0.0L);
    EXPECT_NEAR(d(s.lower[row].*field), d(mean), 1e-12 * d(mean));
    EXPECT_NEAR(d(s.upper[row].*field), d(mean), 1e-12 * d(mean));
    EXPECT_NEAR(d(s.modes[row].*field), d(mean), 1e-12 * d(mean));
}

TEST(StochasticSummary, OneIterationHasNoSpread) {
    StochasticAccumulators acc(2, values(10, 20, 5, {3, 7}));
    acc.accumulate_year(1, values(12, 18, 5, {3, 9}));
    acc.accumulate_year(2, values(11, 19, 6, {4, 7}));
    const StochasticSummary s = summarise_stochastic(acc, 1);
    ASSERT_EQ(s.means.size(), 2u);
    expect_no_spread(s, 0, 12, &TransitionYearValues::yield);
    expect_no_spread(s, 0, 18, &TransitionYearValues::biomass);
    expect_no_spread(s, 0, 5, &TransitionYearValues::ssb);
    expect_no_spread(s, 1, 6, &TransitionYearValues::ssb);
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(d(s.means[0].gear_yield[j]), j == 0 ? 3 : 9, 1e-15);
        EXPECT_EQ(s.variances[0].gear_yield[j], 0.0L);
        EXPECT_NEAR(d(s.upper[1].gear_yield[j]), j == 0 ? 4 : 7, 1e-12);
    }
}

TEST(StochasticSummary, ThreeIterationsByHand) {
    // Y/R deviates from its base of 10 by 1, 2 and 3: mean 12, variance 14/3 − 4 = 2/3.
    StochasticAccumulators acc(1, values(10, 20, 5, {}));
    for (const long double y : {11.0L, 12.0L, 13.0L}) acc.accumulate_year(1, values(y, 20, 5, {}));
    const StochasticSummary s = summarise_stochastic(acc, 3);
    EXPECT_NEAR(d(s.means[0].yield), 12.0, 1e-15);
    EXPECT_NEAR(d(s.variances[0].yield), 2.0 / 3.0, 1e-15);
    // σ² = ln(1 + v/m²), μ = ln m − σ²/2.
    EXPECT_NEAR(d(s.lower[0].yield), 10.47917585388706, 1e-12);
    EXPECT_NEAR(d(s.upper[0].yield), 13.67821358554508, 1e-12);
    EXPECT_NEAR(d(s.modes[0].yield), 11.917146328488771, 1e-12);
    expect_no_spread(s, 0, 20, &TransitionYearValues::biomass);
}

TEST(StochasticSummary, DeviationsThatAverageZeroStillHaveAVariance) {
    // B/R 21 and 19 about a base of 20: the mean deviation is 0, the variance 1.
    StochasticAccumulators acc(1, values(10, 20, 5, {}));
    acc.accumulate_year(1, values(10, 21, 5, {}));
    acc.accumulate_year(1, values(10, 19, 5, {}));
    const StochasticSummary s = summarise_stochastic(acc, 2);
    EXPECT_EQ(s.means[0].biomass, 20.0L);
    EXPECT_EQ(s.variances[0].biomass, 1.0L);
    EXPECT_NEAR(d(s.lower[0].biomass), 18.111462056784934, 1e-12);
    EXPECT_NEAR(d(s.upper[0].biomass), 22.030385648303387, 1e-12);
    EXPECT_NEAR(d(s.modes[0].biomass), 19.925233693323587, 1e-12);
    // Every iteration at the base: no spread at all.
    expect_no_spread(s, 0, 10, &TransitionYearValues::yield);
}

TEST(StochasticSummary, IdenticalIterationsGiveExactlyZeroVariance) {
    // What a run without recruitment variance produces: the same path in each of 30
    // iterations. The rounding in the sums must not show as a variance.
    StochasticAccumulators acc(1, values(0.7, 3.3, 1.1, {0.2, 0.5}));
    for (int i = 0; i < 30; ++i) acc.accumulate_year(1, values(0.8, 3.1, 1.3, {0.3, 0.5}));
    const StochasticSummary s = summarise_stochastic(acc, 30);
    expect_no_spread(s, 0, 0.8L, &TransitionYearValues::yield);
    expect_no_spread(s, 0, 3.1L, &TransitionYearValues::biomass);
    expect_no_spread(s, 0, 1.3L, &TransitionYearValues::ssb);
    EXPECT_EQ(s.variances[0].gear_yield[0], 0.0L);
    EXPECT_EQ(s.variances[0].gear_yield[1], 0.0L);
}

TEST(StochasticSummary, AQuantityThatIsZeroInEveryIteration) {
    // A gear closed by the run (base Y/R 0.25, then 0) and no spawners (SSB/R 0): the
    // mean is 0, and so are the limits and the mode.
    StochasticAccumulators acc(1, values(1, 2, 0, {0.75, 0.25}));
    for (int i = 0; i < 30; ++i) acc.accumulate_year(1, values(0.9, 2.1, 0, {0.9, 0}));
    const StochasticSummary s = summarise_stochastic(acc, 30);
    for (const auto* block : {&s.means, &s.variances, &s.lower, &s.upper, &s.modes}) {
        EXPECT_EQ((*block)[0].ssb, 0.0L);
        EXPECT_EQ((*block)[0].gear_yield[1], 0.0L);
    }
}

TEST(StochasticSummary, AMeanWithinTheRoundingOfItsBaseIsZero) {
    // Three iterations that all end at 0 from a base of 1.7: base + Σd/I leaves −1.1e−19
    // in long double, the rounding of the sum. Seven from a base of 0.3 leave +2.7e−20.
    struct Case {
        long double base;
        int iterations;
    };
    for (const Case c : {Case{1.7L, 3}, Case{0.3L, 7}}) {
        StochasticAccumulators acc(1, values(c.base, 2, 0, {c.base}));
        for (int i = 0; i < c.iterations; ++i) acc.accumulate_year(1, values(0, 2, 0, {0}));
        const StochasticSummary s = summarise_stochastic(acc, c.iterations);
        for (const auto* block : {&s.means, &s.variances, &s.lower, &s.upper, &s.modes}) {
            EXPECT_EQ((*block)[0].yield, 0.0L) << d(c.base);
            EXPECT_EQ((*block)[0].gear_yield[0], 0.0L) << d(c.base);
        }
        expect_no_spread(s, 0, 2, &TransitionYearValues::biomass);
    }
    // A small mean that is more than rounding stays.
    StochasticAccumulators small(1, values(1, 2, 3, {}));
    small.accumulate_year(1, values(1e-15L, 2, 3, {}));
    EXPECT_GT(summarise_stochastic(small, 1).means[0].yield, 0.0L);
}

TEST(StochasticSummary, FailuresAreReported) {
    // A negative mean has no lognormal distribution.
    StochasticAccumulators negative(1, values(1, 2, 3, {}));
    negative.accumulate_year(1, values(-1, 2, 3, {}));
    EXPECT_THROW(summarise_stochastic(negative, 1), ComputeError);
    // A mean of 0 with spread neither.
    StochasticAccumulators spread(1, values(0, 2, 3, {}));
    spread.accumulate_year(1, values(1, 2, 3, {}));
    spread.accumulate_year(1, values(-1, 2, 3, {}));
    EXPECT_THROW(summarise_stochastic(spread, 2), ComputeError);
    // No iteration.
    EXPECT_THROW(summarise_stochastic(StochasticAccumulators(1, values(1, 2, 3, {})), 0),
                 ComputeError);

    StochasticAccumulators acc(2, values(1, 2, 3, {4}));
    EXPECT_THROW(acc.accumulate_year(0, values(1, 2, 3, {4})), ArrayError);
    EXPECT_THROW(acc.accumulate_year(3, values(1, 2, 3, {4})), ArrayError);
    EXPECT_THROW(acc.accumulate_year(1, values(1, 2, 3, {4, 5})), ArrayError);
}

}  // namespace
}  // namespace qel
