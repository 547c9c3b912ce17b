// The analysis commands of the main program, on the data model and without any window:
// the standard analysis with its retrospective peels, the sensitivity scan, and the
// regressions between ages that follow a complete import.
//
// The commands hand the model fit sections of the data model (FitArgs), through which
// it reads the data and writes its results. A result file that cannot be written
// raises OutputFileError: the command then stops with a line saying so in the text
// window, and everything printed so far is kept.
#pragma once

#include <string>

#include "analysis/fit_args.h"
#include "analysis/model_fit.h"
#include "model/data_model.h"
#include "report/prompts.h"
#include "report/summaries.h"
#include "report/text_output.h"

namespace kovra {

// Fit arguments of the standard analysis: the model window of every data and result
// array, the whole parameter and effect vectors, kovra_error.
FitArgs standard_fit_args(DataModel& dm);

// Fit arguments of retrospective peel k (1..num_retro_years): the model window without
// its last k years, the results in row k of the retrospective arrays and element k of
// kovra_error_retro.
FitArgs peel_fit_args(DataModel& dm, int k);

// Fit arguments of a scan run: the scan copies of the window and of the settings, the
// scan copies of the indices, catchabilities and weights, and the standard result
// arrays, except that the residuals go to residuals_scan.
FitArgs scan_fit_args(DataModel& dm);

// Analysis Standard: the standard fit (model_fitted is set once it has completed), then
// with run_retro the copy of the standard results into peel 0, the peels and the
// retrospective summary; "Analysis complete." at the end.
void standard_analysis(DataModel& dm, TextOutput& out, Prompts& prompts,
                       const FitOptions& options = {});

// Analysis Scan settings: 15 scan runs for each reference age of the mean Z ages
// (5 multiples of lambda times 3 catchabilities), filed in "kovra_scan.dat" with one
// progress line each. Asks nothing. The last run's results stay in the result arrays.
void sensitivity_scan(DataModel& dm, TextOutput& out, Prompts& prompts,
                      const FitOptions& options = {});

// The scan run's age effects s_scan and se_s_scan from params and se_params: the
// position that the fit holds at 1.0 for scan_ref_age gets 1.0 (no standard error),
// the others the age parameters in order, and the oldest age the effect of the age
// below it.
void assemble_scan_age_effects(DataModel& dm);

// The progress line of scan run `run` of `total`.
std::string scan_progress_line(int run, int total, int ref_age, double lambda, double q1,
                               int ifail);

// The regressions between ages of the selected series over the model window, printed
// and kept in age_regressions for the plots. A message file that cannot be written is
// told below their tables, and the OutputFileError goes on to the caller.
void regressions_after_import(DataModel& dm, TextOutput& out);

}  // namespace kovra
