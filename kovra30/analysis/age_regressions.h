// Regressions between ages: for every age-structured series and every pair of model
// ages, the log index at the older age regressed on the log index at the younger age
// of the same cohort, with R^2 and a 95% confidence band of the fitted line.
#pragma once

#include <string>

#include "model/farray.h"
#include "model/fit_records.h"
#include "report/text_output.h"

namespace kovra {

// survey: (series, age, year) over the model window. age_regressions: records indexed
// (series, Y age, X age), all preset to the missing value and filled for each pair
// with at least 3 complete points and not all X values equal (at most 200 points are
// kept per record; the line is fitted to all of them). Prints the table of every
// series into `out` and rewrites "nag_advisory.txt" (pairs whose line is not fitted
// for a reason other than too few points, records cut to 200 points) and
// "nag_error.txt" (messages of the numerical library). Throws OutputFileError when a
// message file cannot be written, after the table and the records are complete.
void index_age_regressions(ArrayView<const double, 3> survey, int num_ages, int num_years,
                           int num_surveys, ArrayView<AgeRegression, 3> age_regressions,
                           VecView<const std::string> survey_names, int model_first_age,
                           TextOutput& out);

}  // namespace kovra
