#include "analyses/recruitment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dataset/messages.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

// Whether two generators are in the same state: their next draws, each of which is its state
// over 2^32, are the same.
bool same_state(const RandomGenerator& a, const RandomGenerator& b) {
    return RandomGenerator(a).uniform() == RandomGenerator(b).uniform();
}

// Documented accuracy of the AS 70 approximation, with a little room.
constexpr long double kAs70Accuracy = 1.6e-8L;

TEST(Recruitment, ModelsOnHandComputedValues) {
    struct Case {
        RecruitModel model;
        long double A, B, S, R;
    };
    const Case cases[] = {
        {RecruitModel::beverton_holt, 0.5L, 2.0L, 4.0L, 1.0L},         // 1 / (0.5 + 0.5)
        {RecruitModel::beverton_holt, 0.2L, 3.0L, 10.0L, 2.0L},        // 1 / (0.2 + 0.3)
        {RecruitModel::beverton_holt, 1.0L, 0.0L, 7.0L, 1.0L},         // the defaults A = 1, B = 0
        {RecruitModel::ricker, 2.0L, 0.1L, 5.0L, 6.065306597126334L},  // 10·e^(−0.5)
        {RecruitModel::ricker, 0.3L, 0.0L, 5.0L, 1.5L},                // B = 0: the line A·S
        {RecruitModel::constant, 1.0L, 0.0L, 7.0L, 1.0L},              // the defaults: 1
        {RecruitModel::constant, 1.0L, 0.0L, 0.0L, 1.0L},              // even with no spawners
        {RecruitModel::constant, 0.5L, 0.0L, 0.0L, 2.0L},              // B = 0: 1/A
        {RecruitModel::constant, 0.2L, 3.0L, 10.0L, 2.0L},             // else Beverton and Holt
        {static_cast<RecruitModel>(7), 1.0L, 0.0L, 3.0L, 0.0L},        // no such model
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(static_cast<double>(model_value(c.model, c.A, c.B, c.S)),
                    static_cast<double>(c.R), 1e-15)
            << static_cast<int>(c.model) << " S=" << static_cast<double>(c.S);
    }
}

TEST(Recruitment, UndefinedModelValuesAreComputingErrors) {
    EXPECT_THROW(beverton_holt_recruitment(0.5L, 2.0L, 0.0L), ComputeError);   // S = 0
    EXPECT_THROW(beverton_holt_recruitment(1.0L, 0.0L, 0.0L), ComputeError);   // 0 / 0
    EXPECT_THROW(beverton_holt_recruitment(1.0L, -2.0L, 2.0L), ComputeError);  // A + B/S = 0
    EXPECT_THROW(ricker_recruitment(1.0L, -1e4L, 10.0L), ComputeError);        // overflow
}

TEST(InverseNormal, KnownQuantiles) {
    struct Case {
        long double p, z;
    };
    const Case cases[] = {
        {0.5L, 0.0L},
        {0.975L, 1.9599639845400536L},
        {0.025L, -1.9599639845400538L},
        {0.8413L, 0.9998150936147446L},
        {0.1L, -1.2815515655446008L},
        {0.999L, 3.090232306167813L},
        {1e-10L, -6.361340902404056L},
        {1e-18L, -8.757290348782316L},  // the last probability that is still computed
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(inverse_normal(c.p)), static_cast<double>(c.z),
                    static_cast<double>(kAs70Accuracy))
            << static_cast<double>(c.p);
    // Beyond 1e−18 from either end the deviate is ±8.
    EXPECT_EQ(inverse_normal(0.0L), -8.0L);
    EXPECT_EQ(inverse_normal(1e-19L), -8.0L);
    EXPECT_EQ(inverse_normal(1.0L - 1e-19L), 8.0L);
    EXPECT_EQ(inverse_normal(1.0L), 8.0L);
}

TEST(InverseNormal, AccurateOverTheWholeRange) {
    // Against the exact quantile, found by Newton steps on Φ(z) = erfc(−z/√2)/2 from the
    // approximation; a wrong digit in a coefficient shows as a larger error.
    long double worst = 0;
    const auto check = [&](long double p) {
        const long double z = inverse_normal(p);
        long double exact = z;
        for (int k = 0; k < 3; ++k) {
            const long double phi = std::exp(-exact * exact / 2) / std::sqrt(2 * M_PIl);
            exact -= (std::erfc(-exact / std::sqrt(2.0L)) / 2 - p) / phi;
        }
        worst = std::max(worst, std::fabs(z - exact));
    };
    for (int i = 1; i < 20000; ++i) check(i / 20000.0L);
    for (int e = 5; e <= 18; ++e) check(std::pow(10.0L, -e));
    EXPECT_LT(worst, kAs70Accuracy);
    EXPECT_GT(worst, 1e-9L);  // it is an approximation, not the exact quantile
}

TEST(InverseNormal, AProbabilityOutsideTheUnitInterval) {
    for (const long double p : {-1e-12L, -0.5L, 1.5L}) {
        try {
            inverse_normal(p);
            ADD_FAILURE() << "no error for " << static_cast<double>(p);
        } catch (const NegativeUniformError& e) {
            EXPECT_EQ(std::string(e.what()), kNegativeUniform);
        }
    }
    EXPECT_THROW(inverse_normal(std::nanl("")), ComputeError);
}

TEST(LognormalMultiplier, ZeroVarianceGivesExactlyOneAfterOneDraw) {
    RandomGenerator r(42);
    RandomGenerator twin(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(lognormal_multiplier(0.0L, r), 1.0L);
        twin.uniform();
        ASSERT_TRUE(same_state(r, twin));
    }
    // So a run without variance follows the model exactly.
    EXPECT_EQ(model_recruitment(RecruitModel::ricker, 2.0L, 0.1L, 0.0L, 5.0L, r),
              ricker_recruitment(2.0L, 0.1L, 5.0L));
}

TEST(LognormalMultiplier, MeanOneAndVarianceV) {
    for (const long double V : {0.1L, 0.5L}) {
        RandomGenerator r(20240611u);
        const int draws = 200000;
        long double sum = 0, sum_sq = 0;
        for (int i = 0; i < draws; ++i) {
            const long double m = lognormal_multiplier(V, r);
            ASSERT_GT(m, 0);
            sum += m;
            sum_sq += m * m;
        }
        const long double mean = sum / draws;
        const long double variance = sum_sq / draws - mean * mean;
        EXPECT_NEAR(static_cast<double>(mean), 1.0, 0.01) << static_cast<double>(V);
        EXPECT_NEAR(static_cast<double>(variance / V), 1.0, 0.1) << static_cast<double>(V);
    }
}

TEST(LognormalMultiplier, ANegativeVarianceIsAComputingError) {
    RandomGenerator r(1);
    EXPECT_THROW(lognormal_multiplier(-0.5L, r), ComputeError);
    EXPECT_THROW(lognormal_multiplier(-1.0L, r), ComputeError);
    EXPECT_THROW(lognormal_multiplier(-3.0L, r), ComputeError);
}

TEST(ModelRecruitment, DrawsTheMultiplierFirstThenAppliesTheModel) {
    const long double A = 0.2L, B = 3.0L, S = 10.0L, V = 0.3L;
    RandomGenerator r(777), twin(777);
    const long double R = model_recruitment(RecruitModel::beverton_holt, A, B, V, S, r);
    EXPECT_EQ(R, lognormal_multiplier(V, twin) * 2.0L);
    // The constant model draws too, and varies around its Beverton and Holt value.
    const long double c = model_recruitment(RecruitModel::constant, A, B, V, S, r);
    EXPECT_EQ(c, lognormal_multiplier(V, twin) * 2.0L);
    // A failing model still consumed its draw before failing.
    EXPECT_THROW(model_recruitment(RecruitModel::beverton_holt, A, B, V, 0.0L, r), ComputeError);
    twin.uniform();
    EXPECT_TRUE(same_state(r, twin));
}

TEST(LognormalMode, HandValues) {
    EXPECT_NEAR(static_cast<double>(lognormal_mode(2.0L, 4.0L)), 2.0 / std::pow(2.0, 1.5), 1e-15);
    EXPECT_NEAR(static_cast<double>(lognormal_mode(1.0L, 1.0L)), 0.3535533905932738, 1e-15);
    EXPECT_EQ(lognormal_mode(5.0L, 0.0L), 5.0L);
    EXPECT_THROW(lognormal_mode(0.0L, 1.0L), ComputeError);
}

}  // namespace
}  // namespace qel
