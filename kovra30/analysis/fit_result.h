// What one fit of the survey model gives, as a value: its outcome (the result code and
// verdict, or why the model could not be fitted), what it has to say in the message
// files, the estimates with their covariance, the residuals and the derived quantities.
// The fit computes it; then it is stored into the data model, reported in the text
// window and written to the result files.
#pragma once

#include <string>
#include <vector>

#include "analysis/derived_quantities.h"
#include "analysis/survey_model.h"
#include "model/farray.h"
#include "model/fit_records.h"

namespace kovra {

// The lines of the numerical layer's two message files.
struct FitMessages {
    std::vector<std::string> advisory, errors;
};

struct FitResult {
    ModelShape shape;
    FitError error;       // the result code and its verdict
    std::string refusal;  // why the model could not be fitted; empty when it was
    std::string failure;  // why the fit failed (result code 4), as a sentence; else empty
    FitMessages messages;

    // What follows holds results only when the model was fitted.
    std::vector<double> params;        // N estimates; missing for cohorts without observations
    std::vector<double> start_values;  // N
    // N x N row-major, NaN where a parameter is not determined; empty when the minimiser
    // left nothing to form it from.
    std::vector<double> covariance;
    double rss = 0.0;             // residual sum of squares at the estimates; NaN when
                                  // it is not finite (the fit has then failed)
    Array<double, 3> residuals;   // (s, a, y): observed minus fitted log index, or missing
    Array<double, 2> bresiduals;  // (b, y): likewise for the biomass indices
    DerivedQuantities derived;
    Vec<double> var_ssb, var_tsb;  // (y): not estimated; as the caller passed them

    bool refused() const { return !refusal.empty(); }
};

}  // namespace kovra
