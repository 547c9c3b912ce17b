#include "analyses/stock_recruitment_assistants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "testing/analysis_support.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

using test::expect_same_data_set;
using test::two_age_classes;

const long double kLn2 = std::log(2.0L);

void expect_rel(long double actual, long double expected, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), 1e-14L * std::fabs(expected))
        << what << ": " << static_cast<double>(actual) << " against "
        << static_cast<double>(expected);
}

// One recruit of the two-class set leaves 1/2 fish in the mature class under F = ln 2,
// which lives (1/2)(1 − 1/2)/ln 2 fish-years of weight 1: S* = 1/(4 ln 2).
TEST(StockRecruitmentAssistants, SpawningBiomassPerRecruitAtThePresentMortality) {
    AssessmentData d = two_age_classes(false);
    const AssessmentData before = d;
    expect_rel(present_spawning_biomass_per_recruit(d), 1 / (4 * kLn2), "S*");
    expect_same_data_set(d, before, "after S*");
    EXPECT_EQ(variance_assistant_S(d, RecruitModel::constant), 50);
    expect_rel(variance_assistant_S(d, RecruitModel::ricker), 1 / (4 * kLn2), "variance S*");

    const ParametersAssistantSetup bh =
        parameters_assistant_setup(d, RecruitModel::beverton_holt, ",");
    expect_rel(bh.min_slope, 4 * kLn2, "bound of the slope");
    EXPECT_EQ(bh.model_line.substr(bh.model_line.size() - 7), "S= 0,36");
    ASSERT_EQ(bh.items.size(), 3u);
    ASSERT_EQ(bh.item_texts.size(), 3u);
    EXPECT_NE(bh.item_texts[1].find("2,77259"), std::string::npos) << bh.item_texts[1];
    EXPECT_EQ(parameters_assistant_setup(d, RecruitModel::ricker, ".").items.size(), 2u);
    EXPECT_THROW(parameters_assistant_setup(d, RecruitModel::constant, "."), std::invalid_argument);
    expect_same_data_set(d, before, "after opening the assistants");
}

TEST(StockRecruitmentAssistants, ParametersThroughTheCurrentPointByHand) {
    const long double S = 2;  // S*
    const long double e = std::exp(1.0L);
    struct Case {
        RecruitModel model;
        Characteristic item;
        long double value, A, B;
    };
    const Case cases[] = {
        // Half the asymptote at S*: A = 1/2, B = S*/2.
        {RecruitModel::beverton_holt, Characteristic::half_asymptote, S, 0.5L, 1},
        // Asymptote 2: the same curve.
        {RecruitModel::beverton_holt, Characteristic::asymptote, 2, 0.5L, 1},
        // Slope 4 at the origin: B = 1/4, A = 1 − B/S*.
        {RecruitModel::beverton_holt, Characteristic::slope, 4, 0.875L, 0.25L},
        // Largest recruitment at S*: B = 1/S*, A = e/S*.
        {RecruitModel::ricker, Characteristic::max_recruitment, S, e / S, 0.5L},
        // Slope 3 at the origin: A = 3, B = ln(3 S*)/S*.
        {RecruitModel::ricker, Characteristic::slope, 3, 3, std::log(6.0L) / 2},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.model)) + "/" +
                                 std::to_string(static_cast<int>(c.item));
        const ModelParameters p = model_parameters(c.model, c.item, c.value, S);
        expect_rel(p.A, c.A, what + " A");
        expect_rel(p.B, c.B, what + " B");
        // Every curve passes through (S*, 1), drawn as the 50th of 100 points up to 2·S*.
        const ParametersCurve curve = parameters_curve(c.model, p, S);
        ASSERT_EQ(curve.curve.points.size(), 100u) << what;
        EXPECT_EQ(curve.curve.points[49].x, S) << what;
        EXPECT_NEAR(static_cast<double>(curve.curve.points[49].y), 1.0, 1e-15) << what;
        EXPECT_EQ(curve.curve.points.back().x, 2 * S) << what;
        ASSERT_EQ(curve.point.points.size(), 1u);
        EXPECT_EQ(curve.point.points[0].x, S);
        EXPECT_EQ(curve.point.points[0].y, 1);
    }
    // The Ricker curve peaks at S*, so the axis reaches 1.1; the Beverton and Holt curve
    // with asymptote 2 rises to 4/3 at 2·S*.
    const ParametersCurve ricker = parameters_curve(
        RecruitModel::ricker,
        model_parameters(RecruitModel::ricker, Characteristic::max_recruitment, S, S), S);
    EXPECT_NEAR(static_cast<double>(ricker.axis_max), 1.1, 1e-15);
    const ParametersCurve bh = parameters_curve(
        RecruitModel::beverton_holt,
        model_parameters(RecruitModel::beverton_holt, Characteristic::asymptote, 2, S), S);
    EXPECT_NEAR(static_cast<double>(bh.axis_max), 1.1 * 4 / 3.0, 1e-15);

    // Values for which a formula has no result.
    EXPECT_THROW(
        model_parameters(RecruitModel::beverton_holt, Characteristic::half_asymptote, -S, S),
        ComputeError);
    EXPECT_THROW(model_parameters(RecruitModel::ricker, Characteristic::slope, -1, S),
                 ComputeError);
    EXPECT_THROW(model_parameters(RecruitModel::constant, Characteristic::slope, 1, S),
                 std::invalid_argument);
}

TEST(StockRecruitmentAssistants, ValuesRefusedBeforeATry) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double bound = 0.5L;  // 1/S* with S* = 2
    struct Case {
        Characteristic item;
        long double value;
        std::string message;
    };
    const Case cases[] = {
        {Characteristic::slope, bound, kSlopeMustBeLarger + std::string("0,50000")},
        {Characteristic::slope, 0.1L, kSlopeMustBeLarger + std::string("0,50000")},
        {Characteristic::slope, 0.5000001L, ""},
        {Characteristic::asymptote, 1, kAsymptoteLargerThanOne},
        {Characteristic::asymptote, 1.01L, ""},
        {Characteristic::half_asymptote, nan, kEnterNumericValue},
        {Characteristic::max_recruitment, 0.3L, ""},
        // A spawning biomass is above 0: S(1/2) <= 0 puts a pole of the curve at S > 0.
        {Characteristic::half_asymptote, -0.1L, kEnterPositiveValue},
        {Characteristic::half_asymptote, 0, kEnterPositiveValue},
        {Characteristic::half_asymptote, 1e-9L, ""},
        {Characteristic::max_recruitment, 0, kEnterPositiveValue},
        {Characteristic::max_recruitment, -2, kEnterPositiveValue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_characteristic_value(c.item, c.value, bound, ","), c.message)
            << static_cast<double>(c.value);
    EXPECT_EQ(check_variance_value(0), kEnterPositiveValue);
    EXPECT_EQ(check_variance_value(-1), kEnterPositiveValue);
    EXPECT_EQ(check_variance_value(nan), kEnterNumericValue);
    EXPECT_EQ(check_variance_value(0.2L), "");
}

TEST(StockRecruitmentAssistants, VarianceFactorsAndCurves) {
    // V = 1: s² = ln 2, median 1/√2, mode its cube, limits e^(−ln2/2 ∓ 1.96·√ln2).
    const VarianceFactors one = variance_factors(1);
    const long double s = std::sqrt(kLn2);
    expect_rel(one.median, 1 / std::sqrt(2.0L), "median");
    expect_rel(one.mode, 1 / std::pow(2.0L, 1.5L), "mode");
    expect_rel(one.lower, std::exp(-kLn2 / 2 - 1.96L * s), "lower");
    expect_rel(one.upper, std::exp(-kLn2 / 2 + 1.96L * s), "upper");
    EXPECT_EQ(variance_result_line(one, ",", "."),
              "CI at 95%, Lower: 0,138 Upper: 3,616 Mode: 0,354 Median: 0,707");

    // The curves are the model's mean times the factors; the axis reaches 1.1 × the upper.
    const ModelParameters p{0.5L, 1};
    const VarianceCurves bh = variance_curves(RecruitModel::beverton_holt, p, 2, 1);
    ASSERT_EQ(bh.mean.points.size(), 100u);
    for (std::size_t k = 0; k < 100; ++k) {
        const long double S = (k + 1) * 4 / 100.0L;
        expect_rel(bh.mean.points[k].y, 1 / (0.5L + 1 / S), "mean");
        expect_rel(bh.lower.points[k].y, one.lower * bh.mean.points[k].y, "lower");
        expect_rel(bh.upper.points[k].y, one.upper * bh.mean.points[k].y, "upper");
    }
    expect_rel(bh.axis_max, 1.1L * bh.upper.points.back().y, "axis");
    EXPECT_TRUE(bh.upper.bound);
    EXPECT_FALSE(bh.mean.bound);

    // Without variance every factor is 1 and the three curves coincide; the constant model
    // draws 1 whatever A and B.
    const VarianceFactors zero = variance_factors(0);
    EXPECT_EQ(zero.median, 1);
    EXPECT_EQ(zero.mode, 1);
    EXPECT_EQ(zero.lower, 1);
    EXPECT_EQ(zero.upper, 1);
    const VarianceCurves flat = variance_curves(RecruitModel::constant, {0.2L, 7}, 50, 0);
    for (std::size_t k = 0; k < 100; ++k) {
        EXPECT_EQ(flat.mean.points[k].y, 1);
        EXPECT_EQ(flat.lower.points[k].y, 1);
        EXPECT_EQ(flat.upper.points[k].y, 1);
    }
    EXPECT_THROW(variance_factors(-1), ComputeError);
    EXPECT_THROW(variance_factors(-0.5L), ComputeError);
}

// The charts draw in doubles: a curve whose values lie beyond them is a computing error,
// not a chart of a few points and an axis up to infinity. Large curves within them draw.
TEST(StockRecruitmentAssistants, CurvesBeyondWhatAChartDrawsAreComputingErrors) {
    const long double S = 2;  // S*
    // Ricker peaking at S = 0.001: A = e^2000/2, about 1e868.
    const ModelParameters steep =
        model_parameters(RecruitModel::ricker, Characteristic::max_recruitment, 0.001L, S);
    ASSERT_TRUE(std::isfinite(steep.A));
    EXPECT_THROW(parameters_curve(RecruitModel::ricker, steep, S), ComputeError);
    EXPECT_THROW(variance_curves(RecruitModel::ricker, steep, S, 0.5L), ComputeError);
    // A slope of 1e6 at the origin: recruitment up to about 1e5, drawn.
    const ModelParameters slope =
        model_parameters(RecruitModel::ricker, Characteristic::slope, 1e6L, S);
    const ParametersCurve c = parameters_curve(RecruitModel::ricker, slope, S);
    EXPECT_GT(c.axis_max, 1e4L);
    EXPECT_LT(c.axis_max, 1e6L);
    EXPECT_NO_THROW(variance_curves(RecruitModel::ricker, slope, S, 1e9L));
}

}  // namespace
}  // namespace qel
