// The two assistants of the transition window, as computations.
//
// The parameters assistant finds A and B of a Beverton and Holt or Ricker model from one
// characteristic that the user gives, under the condition that the model recruits 1 at
// S*, the spawning biomass per recruit at the present fishing mortality, and gives the
// curve R(S) for S up to 2·S*. The variance assistant gives, for a variance V of the
// lognormal recruitment multiplier, the factors of the 95% limits, the mode and the
// median, and the mean curve with its limits.
#pragma once

#include <string>
#include <vector>

#include "analyses/recruitment.h"
#include "dataset/assessment_data.h"
#include "tables/chart_series.h"

namespace qel {

// Shown instead of opening an assistant that has nothing to do.
inline constexpr const char* kNoAssistantForConstant =
    "For a constant recruitment analysis you do not need the Assistant";
inline constexpr const char* kNoVarianceWhenDeterministic =
    "In a deterministic simulation, you don't need to specify variance";
inline constexpr const char* kEnterNumericValue = "Enter a numeric value";
inline constexpr const char* kSlopeMustBeLarger = "Slope at origin must be larger than ";
inline constexpr const char* kAsymptoteLargerThanOne = "Asymptote must be larger than 1";
inline constexpr const char* kNothingToTry =
    "Sorry, with a constant recruitment model, there is nothing to try!";
inline constexpr const char* kEnterPositiveValue = "Please, enter a positive value";

// Points of the assistants' curves, at S = k·2·S*/100 for k = 1..100.
inline constexpr int kAssistantCurvePoints = 100;

// S*: SSB/R at effort factor 1, computed on a copy of the data set, which stays as it is.
long double present_spawning_biomass_per_recruit(const AssessmentData& d);

// ---- Parameters assistant ----

// The characteristic the user gives: the spawning biomass at half the asymptote (Beverton
// and Holt, "S(1/2)"), of the largest recruitment (Ricker, "S(max)"), the slope at the
// origin, or the asymptote (Beverton and Holt).
enum class Characteristic { half_asymptote, max_recruitment, slope, asymptote };

struct ModelParameters {
    long double A = 0;
    long double B = 0;
};

// What the assistant shows when it opens.
struct ParametersAssistantSetup {
    RecruitModel model = RecruitModel::beverton_holt;
    long double S_star = 0;
    // The lower bound of the slope at the origin: 1/S*, the slope of the line from the
    // origin to (S*, 1). A steeper start keeps A > 0 (Beverton and Holt) or B > 0 (Ricker).
    long double min_slope = 0;
    std::string model_line;               // the line above the chart
    std::vector<Characteristic> items;    // in the order of the choice
    std::vector<std::string> item_texts;  // the choice's texts
};

// Throws std::invalid_argument with kNoAssistantForConstant for the constant model.
ParametersAssistantSetup parameters_assistant_setup(const AssessmentData& d, RecruitModel model,
                                                    const std::string& decimal_point);

// Why a value typed for `item` is refused ("" when it is accepted): a slope not above
// the bound, an asymptote not above 1, a spawning biomass (S(1/2), S(max)) not above 0.
std::string check_characteristic_value(Characteristic item, long double value,
                                       long double min_slope, const std::string& decimal_point);

// A and B of the model through (S*, 1) with the characteristic `value`. Throws
// std::invalid_argument with kNothingToTry for the constant model, ComputeError when a
// formula is undefined for the value (an S(1/2) of −S*, a Ricker slope with A·S* <= 0).
ModelParameters model_parameters(RecruitModel model, Characteristic item, long double value,
                                 long double S_star);

// The largest value, or 0 when none is above 0: the charts' left axis reaches 1.1 times it.
long double array_maximum(const std::vector<long double>& values);

struct ParametersCurve {
    ChartSeries curve;  // R(S) without multiplier, kAssistantCurvePoints points
    ChartSeries point;  // (S*, 1)
    long double axis_max = 0;
};

ParametersCurve parameters_curve(RecruitModel model, const ModelParameters& p, long double S_star);

// ---- Variance assistant ----

// S* of the variance assistant: 50 with the constant model, else the present SSB/R.
long double variance_assistant_S(const AssessmentData& d, RecruitModel model);

// kEnterPositiveValue for a variance not above 0, else "".
std::string check_variance_value(long double V);

// Factors that multiply the mean recruitment of a lognormal multiplier with mean 1 and
// variance V. An error for V <= −1.
struct VarianceFactors {
    long double median = 0;  // 1/√(V + 1)
    long double mode = 0;    // median³
    long double lower = 0;   // e^(−s²/2 − 1.96·s), s² = ln(V + 1)
    long double upper = 0;   // e^(−s²/2 + 1.96·s)
};
VarianceFactors variance_factors(long double V);

struct VarianceCurves {
    ChartSeries mean;   // "Mean": 1 with the constant model, else the model with A and B
    ChartSeries lower;  // "95% Lower"
    ChartSeries upper;  // "95% Upper"
    long double axis_max = 0;
};
VarianceCurves variance_curves(RecruitModel model, const ModelParameters& p, long double S_star,
                               long double V);

// "CI at 95%, Lower: " … " Upper: " … " Mode: " … " Median: " …, each in number(8, 3)
// with the user's decimal point and thousands separator.
std::string variance_result_line(const VarianceFactors& f, const std::string& decimal_point,
                                 const std::string& group_separator);

}  // namespace qel
