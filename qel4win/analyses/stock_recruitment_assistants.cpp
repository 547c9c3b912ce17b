/*
 * Computes what the stock-recruitment assistants show. The parameters assistant takes S*, the
 * present SSB/R from a per-recruit run on a copy of the data, and the minimum slope 1/S* from
 * parameters_assistant_setup. It validates a typed characteristic with check_characteristic_value,
 * turns it into A and B with model_parameters, and draws the curve with parameters_curve. The
 * variance assistant turns a variance V into lognormal factors relative to a mean of 1. It scales
 * the model curve by those factors for the 95% limit curves, and formats the factors for display.
 * Both draw curves at the same abscissae from one step above 0 up to 2·S*.
 */
#include "analyses/stock_recruitment_assistants.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "analyses/per_recruit.h"
#include "dataset/number_format.h"
#include "vpa/qmath.h"

namespace qel {

namespace {

// Standard normal deviate of the 97.5% point.
constexpr long double kNormal975 = 1.96L;
// Spawning biomass the variance assistant draws around with the constant model.
constexpr long double kConstantModelS = 50;
// Room above the largest value on the charts' left axis.
constexpr long double kAxisRoom = 1.1L;

std::string fixed(long double v, int precision, int decimals, const std::string& decimal_point) {
    // No group separator here, unlike variance_result_line.
    return localise(fixed_text(v, precision, decimals), decimal_point, "");
}

long double checked_sqrt(long double x) {
    // The negated test also rejects NaN.
    if (!(x >= 0)) throw ComputeError("square root of a negative number");
    return std::sqrt(x);
}

// S(k) = k·2·S*/100 for k = 1..100.
std::vector<long double> curve_abscissae(long double S_star) {
    const long double step = 2 * S_star / kAssistantCurvePoints;
    std::vector<long double> s;
    // S = 0 itself is never evaluated; the last point is 2·S*.
    for (int k = 1; k <= kAssistantCurvePoints; ++k) s.push_back(k * step);
    return s;
}

std::vector<long double> ordinates(const std::vector<ChartPoint>& points) {
    std::vector<long double> y;
    for (const ChartPoint& p : points) y.push_back(p.y);
    return y;
}

// The charts draw in doubles: a curve with a value beyond them cannot be drawn, which is a
// computing error of the value tried.
void check_drawable(const ChartSeries& series) {
    for (const ChartPoint& p : series.points)
        if (!(std::fabs(p.y) <= std::numeric_limits<double>::max()))
            throw ComputeError("the curve reaches " + general_text(p.y, 6, 0) + " at S = " +
                               general_text(p.x, 6, 0) + ", beyond what a chart can draw");
}

}  // namespace

long double present_spawning_biomass_per_recruit(const AssessmentData& d) {
    // Works on a copy and reads pr_SSBR from it after the call, so the caller's data is left as it
    // was.
    AssessmentData projected = d;
    yield_per_recruit_at(projected, 1);
    return projected.pr_SSBR;
}

ParametersAssistantSetup parameters_assistant_setup(const AssessmentData& d, RecruitModel model,
                                                    const std::string& decimal_point) {
    if (model != RecruitModel::beverton_holt && model != RecruitModel::ricker)
        throw std::invalid_argument(kNoAssistantForConstant);
    ParametersAssistantSetup s;
    s.model = model;
    s.S_star = present_spawning_biomass_per_recruit(d);
    // Keeps the Beverton and Holt A positive. By model_parameters, the slope v gives A = 1 −
    // 1/(v·S*); with S* = 4, v = 0.5 gives A = 0.5, while v ≤ 0.25 gives A ≤ 0.
    s.min_slope = qdiv(1.0L, s.S_star);
    const std::string slope_text =
        "Slope at origin, larger than: " + fixed(s.min_slope, 10, 5, decimal_point);
    const std::string at_S = "R(S)=1 when S= " + fixed(s.S_star, 8, 2, decimal_point);
    if (model == RecruitModel::beverton_holt) {
        s.model_line = "Beverton and Holt's Stock-Recruitment Model: " + at_S;
        // items and item_texts are parallel, index by index.
        s.items = {Characteristic::half_asymptote, Characteristic::slope,
                   Characteristic::asymptote};
        s.item_texts = {"S(1/2)", slope_text, "Asymptote, larger than 1"};
    } else {
        s.model_line = "Ricker's Stock-Recruitment Model: " + at_S;
        s.items = {Characteristic::max_recruitment, Characteristic::slope};
        s.item_texts = {"S(max)", slope_text};
    }
    return s;
}

std::string check_characteristic_value(Characteristic item, long double value,
                                       long double min_slope, const std::string& decimal_point) {
    if (!std::isfinite(value)) return kEnterNumericValue;
    if (item == Characteristic::slope && value <= min_slope)
        return kSlopeMustBeLarger + fixed(min_slope, 10, 5, decimal_point);
    if (item == Characteristic::asymptote && !(value > 1)) return kAsymptoteLargerThanOne;
    // A spawning biomass: at or below 0 the Beverton and Holt curve has a pole at S > 0,
    // past which it recruits negative numbers.
    const bool biomass =
        item == Characteristic::half_asymptote || item == Characteristic::max_recruitment;
    if (biomass && !(value > 0)) return kEnterPositiveValue;
    return "";
}

ModelParameters model_parameters(RecruitModel model, Characteristic item, long double v,
                                 long double S_star) {
    // Every case keeps the curve through (S*, 1): for Beverton and Holt, A·S* + B = S*; for
    // Ricker, A·S*·e^(−B·S*) = 1.
    ModelParameters p;
    if (model == RecruitModel::beverton_holt) {
        switch (item) {
            case Characteristic::half_asymptote:  // S(1/2) = B/A
                // With S* = 4 and v = 4: A = 0.5 and B = 2, and B/A = 4 gives back v.
                p.A = qdiv(S_star, S_star + v);
                p.B = (1 - p.A) * S_star;
                return p;
            case Characteristic::slope:  // 1/B
                p.B = qdiv(1.0L, v);
                p.A = 1 - qdiv(p.B, S_star);
                return p;
            case Characteristic::asymptote:  // 1/A
                // An asymptote v > 1 gives A in (0, 1) and so B > 0.
                p.A = qdiv(1.0L, v);
                p.B = (1 - p.A) * S_star;
                return p;
            case Characteristic::max_recruitment:
                break;
        }
    } else if (model == RecruitModel::ricker) {
        switch (item) {
            case Characteristic::max_recruitment:  // 1/B
                p.B = qdiv(1.0L, v);
                // With S* = 2 and v = 2: B = 0.5 and A = e/2.
                p.A = qdiv(1.0L, qexp(-p.B * S_star) * S_star);
                return p;
            case Characteristic::slope:  // A
                p.A = v;
                // A slope above 1/S* makes A·S* > 1, so B is positive.
                p.B = qdiv(qln(p.A * S_star), S_star);
                return p;
            case Characteristic::half_asymptote:
            case Characteristic::asymptote:
                break;
        }
    } else {
        throw std::invalid_argument(kNothingToTry);
    }
    // Reached for Beverton and Holt's max_recruitment and for Ricker's half_asymptote or
    // asymptote.
    throw std::invalid_argument("the model has no such characteristic");
}

long double array_maximum(const std::vector<long double>& values) {
    // Starting at 0 makes an empty or all-negative list give 0.
    long double m = 0;
    for (long double v : values)
        if (v > m) m = v;
    return m;
}

ParametersCurve parameters_curve(RecruitModel model, const ModelParameters& p, long double S_star) {
    if (model != RecruitModel::beverton_holt && model != RecruitModel::ricker)
        throw std::invalid_argument(kNothingToTry);
    ParametersCurve c;
    for (long double S : curve_abscissae(S_star))
        c.curve.points.push_back({S, model_value(model, p.A, p.B, S)});
    c.point.points.push_back({S_star, 1});
    check_drawable(c.curve);
    // The axis reaches 10% above the curve's highest point.
    c.axis_max = kAxisRoom * array_maximum(ordinates(c.curve.points));
    return c;
}

long double variance_assistant_S(const AssessmentData& d, RecruitModel model) {
    // The constant model has no S*; its curves are drawn around a fixed spawning biomass.
    if (model == RecruitModel::constant) return kConstantModelS;
    return present_spawning_biomass_per_recruit(d);
}

std::string check_variance_value(long double V) {
    if (!std::isfinite(V)) return kEnterNumericValue;
    if (!(V > 0)) return kEnterPositiveValue;
    return "";
}

VarianceFactors variance_factors(long double V) {
    VarianceFactors f;
    // Takes V as the variance relative to a mean of 1, so σ² = ln(V + 1). With V = 3: σ² = ln 4,
    // the median is 0.5 and the mode 0.125.
    const long double s2 = qln(V + 1);
    const long double s = checked_sqrt(s2);
    f.median = qdiv(1.0L, checked_sqrt(V + 1));
    // median³ = e^(−3σ²/2), the lognormal mode for a mean of 1.
    f.mode = f.median * f.median * f.median;
    // The limits are e^(μ ∓ 1.96σ) with μ = −σ²/2, again relative to a mean of 1.
    f.lower = qexp(-s2 / 2 - kNormal975 * s);
    f.upper = qexp(-s2 / 2 + kNormal975 * s);
    return f;
}

VarianceCurves variance_curves(RecruitModel model, const ModelParameters& p, long double S_star,
                               long double V) {
    const VarianceFactors f = variance_factors(V);
    VarianceCurves c;
    c.mean.title = "Mean";
    c.lower.title = "95% Lower";
    c.upper.title = "95% Upper";
    c.lower.bound = c.upper.bound = true;
    for (long double S : curve_abscissae(S_star)) {
        const long double R =
            model == RecruitModel::constant ? 1.0L : model_value(model, p.A, p.B, S);
        c.mean.points.push_back({S, R});
        c.lower.points.push_back({S, f.lower * R});
        c.upper.points.push_back({S, f.upper * R});
    }
    for (const ChartSeries* series : {&c.mean, &c.lower, &c.upper}) check_drawable(*series);
    // The axis is sized on the upper limit curve.
    c.axis_max = kAxisRoom * array_maximum(ordinates(c.upper.points));
    return c;
}

std::string variance_result_line(const VarianceFactors& f, const std::string& decimal_point,
                                 const std::string& group_separator) {
    const auto number = [&](long double v) {
        // Unlike fixed(), this one also applies the group separator.
        return localise(fixed_text(v, 8, 3), decimal_point, group_separator);
    };
    return "CI at 95%, Lower: " + number(f.lower) + " Upper: " + number(f.upper) +
           " Mode: " + number(f.mode) + " Median: " + number(f.median);
}

}  // namespace qel
