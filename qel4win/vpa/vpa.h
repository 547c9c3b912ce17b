// Virtual population analysis of a pseudo-cohort.
//
// The catch of one period, split by size or age class and by gear, is taken as the
// catch of one cohort followed through its life. The class limits are converted
// between length and age with the von Bertalanffy curve, the catch is raised by the
// gear factors, and the numbers and fishing mortalities are found class by class from
// the last class back to the first: either by solving the catch equation (standard
// VPA) or with Pope's approximation (cohort analysis). Mean length, age and weight of
// each class are survivor-weighted over the class.
//
// Arithmetic is in long double; a computing error (overflow, division by zero, a
// logarithm or real power of a non-positive number, a data set that does not fit its
// counts) throws ComputeError and ends the run, leaving what was computed before it.
#pragma once

#include <optional>

#include "dataset/assessment_data.h"

namespace qel {

// Largest number of passes of the Weight conversion; a run that has not settled by then
// keeps the factors of its last pass, and the relative error shows how far it is.
inline constexpr int kMaxWeightPasses = 100;
// Relative tolerance of the Weight conversion.
inline constexpr long double kWeightTolerance = 1e-6L;

struct VpaOutcome {
    // The tolerance that the F solver last had to widen the VPA precision to, when it had
    // to: "VPA precision set to " and this value belong in status panel 2.
    std::optional<long double> widened_precision;
    // Set when the Weight conversion ends with a total catch in weight that differs
    // from the known one by more than kWeightTolerance: |W - T| / T.
    std::optional<long double> relative_error;
};

// Throws ComputeError when the data set cannot be analysed as it stands: a catch table or
// class and gear values made for other numbers of classes or gears, or a plus-class
// method that needs more classes than there are. Every pass checks this first, so that an
// index outside an array during a run is a fault of the program, never of the data.
void check_inputs(const AssessmentData& d);

// What the VPA commands check before a run (the run itself does not stop for these).
struct PreRunCheck {
    bool t0_above_first_age = false;  // age classes: negative weights may follow
    bool linf_too_small = false;      // size classes: the last class reaches Linf, no run
};
// Refills the limits of the class kind from lo_limit and class_int first; for size
// classes with a plus class it also sets length_limit[n] to Linf.
PreRunCheck check_before_run(AssessmentData& d);

// The whole analysis for the current conversion: Number runs one pass on the raising
// factors (and sets total_catch to 0); Weight repeats passes until the raising factors
// reproduce total_catch with the gear percentages.
VpaOutcome run_vpa(AssessmentData& d);

// What a pass tells beside its results: the tolerance that the F solver had to widen the
// VPA precision to, for the last class whose solution needed it.
struct PassReport {
    std::optional<long double> widened_precision;
};

// One pass: class limits, the method of d.vpa_method, class means.
PassReport vpa_pass(AssessmentData& d);

// Limits of the class kind from lo_limit and class_int, the other limits from the
// growth curve, weights at the limits, durations, raised catch.
void compute_class_limits(AssessmentData& d);

PassReport standard_vpa(AssessmentData& d);
void pope_cohort_analysis(AssessmentData& d);

// N·(F/Z)·(e^(Z·dt) − 1) − C with Z = M + F: the catch that F would take from the
// N_next survivors leaving the class, less the catch observed.
long double catch_residual(long double dt, long double C, long double N_next, long double M,
                           long double F);

// F of class i from the catch equation, given N of the next class, by the secant
// method: from `start` (the next class's F) and 1.1 times it, each step goes to where the
// line through the last two points meets zero, and the iteration stops as soon as two
// successive residuals differ by at most `tolerance`. So the precision bounds the change
// of the residual from one step to the next, not the residual itself: a coarse precision
// stops early, away from the root. An attempt that has not stopped after 50 steps starts
// again from `start` with a tolerance ten times larger (for this class only).
//
// Where the secant cannot give an F (a start of 0 or not finite, a step to an F at which
// the residual cannot be computed, an F that is not positive, a stop at an F whose
// residual exceeds the catch, a tolerance that would have to widen beyond a billionth of
// the catch, which rounding never calls for), the root is
// bracketed and narrowed instead, until the residual is within `tolerance`·C of zero
// (1e-12·C at most). A class without catch has F = 0; a catch that
// no F explains (a negative catch, no survivors after the class) is a ComputeError.
struct ClassF {
    long double F = 0;
    // The tolerance that the secant had to widen to, when it widened it and its F stands.
    std::optional<long double> widened_tolerance;
};
inline constexpr int kSecantSteps = 50;
ClassF solve_class_f(const AssessmentData& d, int i, long double tolerance, long double start);

void compute_class_means(AssessmentData& d);

// The fraction of the survivors entering class i that are left at its end with its current
// Z: e^(−Z·dt).
long double class_survival(const AssessmentData& d, int i);

// Survivor-weighted mean weight of class i with its current Z, by Simpson's rule on 20
// panels over the survival fraction.
long double mean_class_weight(const AssessmentData& d, int i);
// The same for a caller that already holds class_survival(d, i) for the class as it stands.
long double mean_class_weight(const AssessmentData& d, int i, long double survival);

}  // namespace qel
