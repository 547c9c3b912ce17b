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

#include "assessment_data.h"

namespace qel {

// Largest number of passes of the Weight conversion; a run that has not settled by then
// keeps the factors of its last pass, and the relative error shows how far it is.
inline constexpr int kMaxWeightPasses = 100;
// Relative tolerance of the Weight conversion.
inline constexpr long double kWeightTolerance = 1e-6L;

struct VpaOutcome {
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

// One pass: class limits, the method of d.vpa_method, class means.
void vpa_pass(AssessmentData& d);

// Limits of the class kind from lo_limit and class_int, the other limits from the
// growth curve, weights at the limits, durations, raised catch.
void compute_class_limits(AssessmentData& d);

void standard_vpa(AssessmentData& d);
void pope_cohort_analysis(AssessmentData& d);

// N·(F/Z)·(e^(Z·dt) − 1) − C with Z = M + F: the catch that F would take from the
// N_next survivors leaving the class, less the catch observed.
long double catch_residual(long double dt, long double C, long double N_next, long double M,
                           long double F);

// F of class i from the catch equation, given N of the next class. The residual rises
// strictly with F and is −C at F = 0, so the root is bracketed and then narrowed until
// the residual is within `tolerance`·C of zero or the bracket within `tolerance`·F.
// `start` (the next class's F) only seeds the bracket. A class without catch has F = 0.
long double solve_class_f(const AssessmentData& d, int i, long double tolerance, long double start);

void compute_class_means(AssessmentData& d);

// Survivor-weighted mean weight of class i with its current Z, by Simpson's rule on 20
// panels over the survival fraction.
long double mean_class_weight(const AssessmentData& d, int i);

}  // namespace qel
