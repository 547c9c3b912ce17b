// What a fitted survey model gives beyond its parameters: the age, year and cohort effects
// with standard errors and start values, total mortality with its delta-method variance,
// abundance down each cohort, and the yearly stock summary (recruitment, spawning and
// total stock biomass, mean total mortality over a range of ages) with the variances of
// recruitment and mean Z.
#pragma once

#include <vector>

#include "analysis/survey_model.h"
#include "model/farray.h"

namespace kovra {

// The estimates of one fit and what the derivation needs besides.
struct FitEstimates {
    ModelShape shape;
    int first_age = 0;
    int mean_f_first_age = 0, mean_f_last_age = 0;  // ages, inside the model ages
    std::vector<double> params;        // N estimates (the missing value for unobserved cohorts)
    std::vector<double> start_values;  // N
    std::vector<double> coverage;      // per cohort
    // Covariance of the parameters, N x N row-major; NaN where it is not defined (a
    // parameter the data do not determine). Empty: nothing is defined.
    std::vector<double> covariance;
};

// Estimate, standard error, variance and start value of one kind of effect, 1-based.
struct EffectVectors {
    Vec<double> est, se, var, initial;
};

struct DerivedQuantities {
    Vec<double> se_params;                                 // 1..N
    EffectVectors age, year, cohort;                       // 1..na, 1..ny, 1..nc
    Array<double, 2> totalmort, var_totalmort, abundance;  // (a, y)
    Vec<double> rec, ssb, tsb, meanz, var_meanz, var_rec;  // 1..ny
};

// Derives the quantities from the estimates. Every value that is missing (the reference
// age's standard error, a cohort without observations and what depends on it) or not
// defined (a variance the data do not fix, a number too large for the arithmetic) is
// the missing value.
DerivedQuantities derive_quantities(const FitEstimates& estimates,
                                    ArrayView<const double, 2> stockwt,
                                    ArrayView<const double, 2> maturity);

}  // namespace kovra
