#include "vpa/global_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/fixtures.h"
#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {
namespace {

struct Run {
    AssessmentData d;
    GlobalStatistics s;
};

Run analyse(const std::string& fixture, VpaMethod method) {
    Run r{test::load_fixture(fixture), {}};
    r.d.vpa_method = method;
    run_vpa(r.d);
    compute_global_statistics(r.d, r.s);
    return r;
}

TEST(GlobalStatistics, FixtureB) {
    const auto [d, s] = analyse("fixture_b", VpaMethod::standard);
    EXPECT_NEAR(s.catch_weight, 689086.91, 0.01);
    EXPECT_NEAR(s.catch_number, 600, 1e-9);
    EXPECT_NEAR(number_years(d, 0), 308.4424, 1e-4);
    EXPECT_NEAR(number_years(d, 1), 233.9850, 1e-4);
    EXPECT_NEAR(number_years(d, 2), 200, 1e-9);
    EXPECT_NEAR(s.mean_number_total, 308.4424 + 233.9850 + 200, 1e-3);
    EXPECT_NEAR(s.yield_per_recruit, 984.409872, 1e-6);
    EXPECT_NEAR(s.biomass_per_recruit, 1549.249273, 1e-6);
    EXPECT_NEAR(s.mean_F, 0.701839, 1e-6);
    EXPECT_NEAR(s.global_F, 0.808160, 1e-6);
    EXPECT_NEAR(s.max_biomass, 200 * 2160, 1e-6);  // N·W at the lower limit of class 2
    EXPECT_NEAR(s.critical_length, 60, 1e-12);
    EXPECT_NEAR(s.critical_age, d.age_limit[2], 0);
    EXPECT_EQ(s.virgin_critical_age, 0);  // unfished biomass never falls with M = 0
    EXPECT_EQ(s.virgin_critical_length, 0);
    EXPECT_NEAR(s.recruitment_biomass, 700 * 80, 1e-9);
    long double ssb = 0;
    for (int i = 0; i < 3; ++i) ssb += number_years(d, i) * d.mean_weight[i] * d.maturity[i];
    EXPECT_NEAR(s.ssb, ssb, 1e-6);
}

TEST(GlobalStatistics, ConsistencyOfEveryRun) {
    struct Case {
        const char* fixture;
        bool without_natural_mortality;  // Pope's approximation is then exact
    };
    for (const auto [fixture, without_natural_mortality] :
         {Case{"fixture_a", true}, {"fixture_b", true}, {"fixture_c", false}, {"hake", false}}) {
        for (VpaMethod method : {VpaMethod::standard, VpaMethod::cohort}) {
            const auto [d, s] = analyse(fixture, method);
            const std::string what =
                std::string(fixture) + (method == VpaMethod::standard ? " standard" : " cohort");
            // The biomass balance closes both ways.
            EXPECT_NEAR((s.fishing_deaths + s.natural_deaths) / s.biomass_balance, 1, 1e-12)
                << what;
            EXPECT_NEAR((s.recruitment_biomass + s.growth_biomass) / s.biomass_balance, 1, 1e-12)
                << what;
            EXPECT_NEAR(s.fishing_pct_D + s.natural_pct_D, 100, 1e-9) << what;
            // Gear values add up to the totals.
            long double yr = 0, cw = 0;
            for (int j = 0; j < d.num_gears; ++j) {
                yr += s.yield_per_recruit_gear[j];
                cw += s.catch_weight_gear[j];
            }
            EXPECT_NEAR(yr / s.yield_per_recruit, 1, 1e-12) << what;
            EXPECT_NEAR(cw / s.catch_weight, 1, 1e-12) << what;
            // Y/R at the present fishing equals the catch in weight per recruit when the
            // numbers follow the catch equation exactly (standard VPA, and Pope with M = 0).
            if (method == VpaMethod::standard || without_natural_mortality) {
                EXPECT_NEAR(s.yield_per_recruit / (s.catch_weight / d.N[0]), 1, 1e-11) << what;
            }
        }
    }
}

TEST(GlobalStatistics, MeanMortalityWithPlusClassIsThatOfThePlusClass) {
    const auto [d, s] = analyse("fixture_a", VpaMethod::standard);
    EXPECT_EQ(s.mean_F, 0.5L);
    EXPECT_EQ(s.mean_Z, 0.5L);
    EXPECT_EQ(s.mean_F_gear[0], d.F_gear.at(3, 0));
    EXPECT_EQ(s.mean_F_gear[1], d.F_gear.at(3, 1));
}

TEST(GlobalStatistics, TiesOfTheLargestBiomassGoToTheLaterClass) {
    auto [d, s] = analyse("fixture_b", VpaMethod::standard);
    d.N[1] = 432000.0 / 640;  // same biomass at the lower limits of classes 1 and 2
    compute_global_statistics(d, s);
    EXPECT_EQ(s.critical_length, 60);
}

// Ages 0, 1, 2 with t0 = 0.5, Linf 100 and k = ln 2: the lengths at the limits are
// 100·(1 − 2^(0.5 − t)), −41.4, 29.3 and 64.6 cm, and with a = 1, b = 3 the weights keep
// their sign. Unfished, the first class's biomass is negative and the biomass rises to
// class 1, then falls when M = 3 in class 2: the critical age is 1. The first class
// has no class before it to be the peak, whatever the sign of its biomass.
TEST(GlobalStatistics, VirginCriticalAgeOfClassesStartingBelowT0) {
    AssessmentData d;
    d.num_classes = 3;
    d.num_gears = 1;
    d.class_code = kAgeClasses;
    d.plus_class = kNoPlusClass;
    d.lo_limit = 0;
    d.class_int = 1;
    create_data_structure(d);
    d.Linf = 100;
    d.k = std::log(2.0L);
    d.t0 = 0.5L;
    d.a = 1;
    d.b = 3;
    d.N[0] = 1000;
    d.M[2] = 3;
    d.duration.fill(1);
    EXPECT_EQ(virgin_critical_age(d), 1);
    d.M[2] = 0;  // the biomass rises through every class
    EXPECT_EQ(virgin_critical_age(d), 0);
    d.t0 = -0.5L;  // all lengths positive: as before
    d.M[2] = 3;
    EXPECT_EQ(virgin_critical_age(d), 1);
    // A length-weight exponent that is not whole has no power of a negative length.
    d.t0 = 0.5L;
    d.b = 2.9L;
    EXPECT_THROW(virgin_critical_age(d), ComputeError);
}

TEST(GlobalStatistics, GearWithoutCatchIsAComputingError) {
    AssessmentData d = test::load_fixture("fixture_a");
    for (int i = 0; i < 4; ++i) d.frequency.at(i, 1) = 0;
    run_vpa(d);
    GlobalStatistics s;
    EXPECT_THROW(compute_global_statistics(d, s), ComputeError);
}

}  // namespace
}  // namespace qel
