// One fit of the survey model: start values, minimisation (with the re-run question
// while the evaluation budget runs out), covariance, standard errors, derived stock
// quantities, the text report and the result files.
//
// Modes: standard (2) prints the full report and writes "kovravar.dat",
// "kovra_sum.dat" and "kovra_res.dat"; a retrospective peel (1) prints a blank line and
// its result line and writes "kovravar.dat"; a scan run (0) prints nothing, never asks,
// and writes "kovravar.dat". Every fit rewrites the message files "nag_advisory.txt"
// and "nag_error.txt" with what the numerical layer has to report (nothing when the
// fit is good). All computations are made in every mode.
//
// The fit writes its results through the sections of its arguments: the leading
// 2 ny + 2 na - 4 positions of the parameter vectors, the leading na, ny and
// na + ny - 1 positions of the effect vectors, and the whole model-window sections of
// the result arrays except var_ssb and var_tsb, which it only reads.
//
// Arguments the model cannot be fitted with (fewer than 2 ages or 4 years, no
// age-structured series, a reference or mean-Z age outside the model ages, sections
// too small) give result code 1, "KOVRA error", with the reason in the text (mode 2)
// and in "nag_error.txt"; every result is then the missing value and the result files
// are left empty.
//
// Throws OutputFileError when a file cannot be written: the results are then in place
// and the text report complete.
#pragma once

#include <string>

#include "analysis/fit_args.h"
#include "analysis/fit_report.h"
#include "analysis/fit_result.h"
#include "numerics/least_squares.h"
#include "report/prompts.h"
#include "report/text_output.h"

namespace kovra {

struct FitOptions {
    numerics::LeastSquaresSettings minimiser;  // budget and thresholds of the result codes
    bool analytic_jacobian = true;             // false: the minimiser differences residuals
};

// The verdict of a result code 0..8; empty for any other code.
std::string fit_verdict(int code);

// Sets the result code and, for codes 0..8, its verdict; any other code keeps the
// verdict the record held.
void set_fit_error(FitError& error, int code);

// The text of the re-run question asked while the result code is 2.
std::string rerun_question();

// The fit itself: computes the result from the arguments' data and settings, writing the
// report's lines up to the end of the minimisation and asking the re-run question. The
// result's record starts from the one the arguments point to.
FitResult fit_survey_model(const FitArgs& args, FitReport& report, Prompts& prompts,
                           const FitOptions& options = {});

// Stores a result through the arguments' sections into the data model: the fit error
// record, the estimates, effects, residuals, mortality, abundance and stock summary, or
// the missing value throughout when the model could not be fitted.
void store_fit_result(const FitResult& result, FitArgs& args);

// The whole fit: computes, stores, reports the outcome and writes the files.
void kovra_model_fit(FitArgs& args, TextOutput& out, Prompts& prompts,
                     const FitOptions& options = {});

}  // namespace kovra
