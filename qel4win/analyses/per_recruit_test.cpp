#include "analyses/per_recruit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "testing/analysis_support.h"
#include "vpa/global_statistics.h"
#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {
namespace {

using test::after_vpa;

long double gear_sum(const AssessmentData& d) {
    long double s = 0;
    for (int j = 0; j < d.num_gears; ++j) s += d.YR_gear.at(j);
    return s;
}

// Under the VPA's own mortality one recruit of the pseudo-cohort yields the catch in
// weight over the recruits, since every class's numbers satisfy its catch equation.
TEST(PerRecruit, YieldAtTheCurrentEffortIsTheCatchWeightOverTheRecruits) {
    for (const char* fixture : {"fixture_a", "fixture_b", "fixture_c", "hake", "hake_gears"}) {
        AssessmentData d = after_vpa(fixture);
        GlobalStatistics s;
        compute_global_statistics(d, s);
        const long double recruits = d.N.at(0);
        const long double expected = s.catch_weight / recruits;
        const Vector vpa_mean_weight = d.mean_weight;

        yield_per_recruit_at_weights(d, 1, PerRecruitWeights::vpa_means);
        EXPECT_NEAR(d.pr_YR / expected, 1, 1e-12) << fixture;
        EXPECT_NEAR(gear_sum(d) / d.pr_YR, 1, 1e-14) << fixture;

        yield_per_recruit_at(d, 1);
        EXPECT_NEAR(d.pr_YR / expected, 1, 1e-12) << fixture;
        EXPECT_NEAR(d.pr_BR / s.biomass_per_recruit, 1, 1e-12) << fixture;
        EXPECT_NEAR(d.pr_SSBR / (s.ssb / recruits), 1, 1e-12) << fixture;
        EXPECT_EQ(d.N.at(0), 1);
        // Z = F + M again, so the projection's mean weights are the VPA's.
        for (int i = 0; i < d.num_classes; ++i)
            EXPECT_NEAR(d.mean_weight[i] / vpa_mean_weight[i], 1, 1e-12) << fixture << " " << i;
    }
}

// A projection hands each class's survival fraction from its numbers to its mean weight
// and its sums: they are those of the class as the projection leaves it, to the last bit.
TEST(PerRecruit, AProjectionIsItsClassesToTheLastBit) {
    for (const char* fixture : {"hake", "hake_gears"}) {
        AssessmentData d = after_vpa(fixture);
        const std::function<void()> projections[] = {
            [&] { yield_per_recruit_at(d, 0.63L); },
            [&] { gear_factor_per_recruit(d, 0, EffortScaling::each_gear, 1.4L, 2); },
            [&] { gear_factor_per_recruit(d, 0, EffortScaling::all_gears, 0.2L, 2); },
        };
        for (const auto& project : projections) {
            project();
            long double biomass = 0;
            for (int i = 0; i < d.num_classes; ++i) {
                const long double survival = class_survival(d, i);
                if (i + 1 < d.num_classes) {
                    EXPECT_EQ(d.N[i + 1], static_cast<double>(d.N[i] * survival))
                        << fixture << " " << i;
                }
                EXPECT_EQ(d.mean_weight[i], static_cast<double>(mean_class_weight(d, i)))
                    << fixture << " " << i;
                biomass += qdiv(d.N[i] * (1 - survival) * d.mean_weight[i], d.Z[i]);
            }
            EXPECT_EQ(d.pr_BR, biomass) << fixture;
        }
    }
}

TEST(PerRecruit, GearYieldsAddUpToTheTotalInEveryScaling) {
    AssessmentData d = after_vpa("hake_gears");
    for (long double phi : {0.0L, 0.37L, 1.0L, 1.9L}) {
        yield_per_recruit_at(d, phi);
        EXPECT_NEAR(gear_sum(d), d.pr_YR, 1e-14 * (1 + d.pr_YR)) << phi;
        for (int weights : {1, 2}) {
            yield_per_recruit_at_weights(d, phi, PerRecruitWeights(weights));
            EXPECT_NEAR(gear_sum(d), d.pr_YR, 1e-14 * (1 + d.pr_YR)) << phi;
        }
        for (int k = 0; k < 2; ++k) {
            gear_factor_per_recruit(d, k, EffortScaling::each_gear, phi, 2);
            EXPECT_NEAR(gear_sum(d), d.pr_YR, 1e-14 * (1 + d.pr_YR)) << phi << " gear " << k;
        }
        gear_factor_per_recruit(d, 0, EffortScaling::inverse, phi, 2);
        EXPECT_NEAR(gear_sum(d), d.pr_YR, 1e-14 * (1 + d.pr_YR)) << phi << " inverse";
    }
}

// dY/dφ with the weights held fixed, against central differences of Y/R computed with
// those same weights.
TEST(PerRecruit, ClosedFormSlopeMatchesCentralDifferences) {
    for (const char* fixture : {"fixture_a", "fixture_c", "hake_gears"}) {
        AssessmentData d = after_vpa(fixture);
        const Vector initial = d.weight_limit;
        for (long double phi : {0.3L, 1.0L, 1.7L}) {
            // Mean weights of the projection at φ, then held there.
            yield_per_recruit_at(d, phi);
            const Vector at_phi = d.mean_weight;
            for (const Vector* w : {&initial, &at_phi}) {
                const auto yield = [&](long double f) {
                    yield_per_recruit_at_weights(
                        d, f,
                        w == &initial ? PerRecruitWeights::initial : PerRecruitWeights::vpa_means);
                    return d.pr_YR;
                };
                // The difference's error falls as h² (about 1e-10 at this h on hake).
                const long double h = 1e-6L;
                const long double numeric = (yield(phi + h) - yield(phi - h)) / (2 * h);
                const long double closed = yield_slope(d, phi, *w);
                EXPECT_NEAR(closed / numeric, 1, 1e-9) << fixture << " phi " << phi;
            }
        }
    }
}

// Without fishing nothing is caught and one recruit lives its whole life under M: B/R
// is the unexploited stock's, Σ survivors·(1 − e^(−M·dt))·w / M.
TEST(PerRecruit, NoFishingGivesNoYieldAndTheUnexploitedBiomass) {
    AssessmentData d = after_vpa("hake_gears");
    yield_per_recruit_at_weights(d, 0, PerRecruitWeights::initial);
    long double S = 1, biomass = 0, ssb = 0;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double M = d.M[i];
        const long double survival = std::exp(-M * d.duration[i]);
        biomass += S * (1 - survival) * d.weight_limit[i] / M;
        ssb += S * (1 - survival) * d.weight_limit[i] / M * d.maturity[i];
        S *= survival;
    }
    EXPECT_EQ(d.pr_YR, 0);
    EXPECT_EQ(d.YR_gear[0], 0);
    EXPECT_EQ(d.YR_gear[1], 0);
    EXPECT_NEAR(d.pr_BR / biomass, 1, 1e-14);
    EXPECT_NEAR(d.pr_SSBR / ssb, 1, 1e-14);

    yield_per_recruit_at(d, 0);
    EXPECT_EQ(d.pr_YR, 0);
    for (int i = 0; i < d.num_classes; ++i) EXPECT_EQ(d.Z[i], d.M[i]);
    // The slope at the origin: the yield of the first unit of effort, Σ w·F/M·deaths.
    long double slope = 0;
    S = 1;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double M = d.M[i];
        const long double survival = std::exp(-M * d.duration[i]);
        slope += d.mean_weight[i] * d.F[i] / M * S * (1 - survival);
        S *= survival;
    }
    EXPECT_NEAR(yield_slope(d, 0, d.mean_weight) / slope, 1, 1e-14);

    // Without natural mortality an unfished class never ends: a computing error.
    AssessmentData no_m = after_vpa("fixture_b");
    EXPECT_THROW(yield_per_recruit_at(no_m, 0), ComputeError);
}

// Scaling one gear by 1 changes nothing; scaling two gears inversely with φmax = 2 at
// φ = 1 neither.
TEST(PerRecruit, GearScalingsAtTheCurrentEffortEqualTheAllGearsResult) {
    AssessmentData d = after_vpa("hake_gears");
    yield_per_recruit_at(d, 1);
    const AssessmentData all = d;
    const auto expect_same = [&](const std::string& what, long double tolerance) {
        EXPECT_NEAR(d.pr_YR, all.pr_YR, tolerance * all.pr_YR) << what;
        EXPECT_NEAR(d.pr_BR, all.pr_BR, tolerance * all.pr_BR) << what;
        EXPECT_NEAR(d.pr_SSBR, all.pr_SSBR, tolerance * all.pr_SSBR) << what;
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(d.YR_gear[j], all.YR_gear[j], tolerance * all.YR_gear[j]) << what;
        for (int i = 0; i < d.num_classes; ++i) {
            EXPECT_NEAR(d.N[i], all.N[i], tolerance * all.N[i]) << what;
            EXPECT_NEAR(d.mean_weight[i], all.mean_weight[i], tolerance * all.mean_weight[i]);
        }
    };
    for (int k = 0; k < 2; ++k) {
        gear_factor_per_recruit(d, k, EffortScaling::each_gear, 1, 2);
        expect_same("gear " + std::to_string(k + 1), 0);
    }
    gear_factor_per_recruit(d, 0, EffortScaling::inverse, 1, 2);
    expect_same("inverse", 1e-14);

    // Stopping one gear: it yields nothing, the other still does.
    gear_factor_per_recruit(d, 1, EffortScaling::each_gear, 0, 2);
    EXPECT_EQ(d.YR_gear[1], 0);
    EXPECT_GT(d.YR_gear[0], 0);
    EXPECT_NEAR(d.pr_YR, d.YR_gear[0], 1e-15);
    // Inversely at φ = φmax: the second gear is stopped.
    gear_factor_per_recruit(d, 0, EffortScaling::inverse, 2, 2);
    EXPECT_EQ(d.YR_gear[1], 0);
}

// A single class: the projection sets N(0) and Z(0) and the sums have one term.
TEST(PerRecruit, SingleClass) {
    AssessmentData d;
    d.num_classes = 1, d.num_gears = 1, d.class_code = kAgeClasses, d.plus_class = kNoPlusClass;
    d.lo_limit = 1, d.class_int = 1;
    create_data_structure(d);
    d.Linf = 100, d.k = 0.3L, d.a = 0.01L, d.b = 3, d.Fterm = 0.5L;
    d.frequency.at(0, 0) = 100, d.M[0] = 0.2, d.gear_factor[0] = 1, d.maturity[0] = 1;
    run_vpa(d);
    yield_per_recruit_at(d, 2);
    const long double Z = 2 * 0.5L + 0.2L;
    const long double B = (1 - std::exp(-Z)) * d.mean_weight[0] / Z;
    EXPECT_EQ(d.N[0], 1);
    EXPECT_NEAR(d.Z[0], Z, 1e-15);
    EXPECT_NEAR(d.pr_YR, 1.0L * B, 1e-12 * B);
    EXPECT_NEAR(d.pr_SSBR, B, 1e-12 * B);
}

}  // namespace
}  // namespace qel
