// Per-recruit engine: one recruit followed through the classes of the data set under the
// fishing mortality of the last VPA run scaled by an effort factor φ, giving the yield
// (Y/R), biomass (B/R) and spawning biomass (SSB/R) per recruit and the yield per recruit
// of each gear.
//
// A class entered by S survivors with total mortality Z contributes
// B = S·(1 − e^(−Z·dt))·w / Z, w the weight used for the class; it adds F'·B to Y/R (F'
// its fishing mortality at the current factors), B to B/R, maturity·B to SSB/R and each
// gear's scaled fishing mortality times B to that gear's Y/R.
//
// The operations work on the data set they are given: the summing operations write
// pr_YR, pr_BR, pr_SSBR and YR_gear (zeroed first), and the projections overwrite N
// (survivors per recruit, N[0] = 1), Z and mean_weight. An analysis that must leave the VPA
// results as they are runs them on a copy of the data set, and takes from the copy what
// its run leaves behind (take_per_recruit_results()).
// Nothing is checked: a computing error (a class with Z = 0, such as M = 0 at φ = 0)
// throws ComputeError, an array of the wrong size ArrayError.
#pragma once

#include "dataset/assessment_data.h"

namespace qel {

// Weights of the yield-per-recruit analyses (the options dialog's "Computation of
// weight"): mean weights recomputed for each class at every factor, the weights at the
// lower class limits, or the mean weights of the VPA run.
enum class PerRecruitWeights { calculated = 0, initial = 1, vpa_means = 2 };

// How the effort factor acts: on all gears alike, on one gear alone (F' = F + (φ − 1)·F
// of that gear), or inversely on two gears (gear 1 by φ, gear 2 by φmax − φ).
enum class EffortScaling { all_gears = 0, each_gear = 1, inverse = 2 };

// The projection with every gear scaled by φ: N[0] := 1; Z(i) := φ·F(i) + M(i);
// N(i+1) := N(i)·e^(−Z(i)·dt(i)); each class's mean weight recomputed with its new Z.
// Then the sums with the new mean weights.
void yield_per_recruit_at(AssessmentData& d, long double phi);

// The sums on survivors of their own, with weights that do not change with φ: the
// weights at the lower limits (initial) or the data set's mean weights (vpa_means).
// N, Z and the mean weights are not touched. Not for PerRecruitWeights::calculated.
void yield_per_recruit_at_weights(AssessmentData& d, long double phi, PerRecruitWeights weights);

// dY/dφ at φ in closed form, with the class weights `weights` held constant.
long double yield_slope(const AssessmentData& d, long double phi, const Vector& weights);

// Projection and sums with the effort factor on one gear (each_gear, `gear` 0-based) or
// on two gears inversely (inverse, gears 0 and 1, the second at max_factor − φ). The
// mean weights are always those of the projection.
void gear_factor_per_recruit(AssessmentData& d, int gear, EffortScaling scaling, long double phi,
                             long double max_factor);

// The sums over the stock's current numbers N for the classes 0..last, with the current
// F and F by gear as they stand (no effort factor; Z is taken as F + M here, the Z
// vector is not read) and the current mean weights, over one step of a year-by-year
// projection: each class for its duration, and a plus class (the last class when there
// is one and at least two classes) for `plus_class_step` instead of its whole remaining
// life, since its survivors stay in it from one step to the next.
void current_per_recruit(AssessmentData& d, int last, long double plus_class_step);

// The per-recruit cells of `from` into `to`: pr_factor, pr_YR, pr_BR, pr_SSBR and
// YR_gear, which hold the last evaluation of an analysis run on a copy of `to`.
void take_per_recruit_results(AssessmentData& to, const AssessmentData& from);

}  // namespace qel
