// What the plots read of the data model: counts, windows, flags, the selected series and
// the arrays they draw, all seen over the model window and indexed from 1 (series 1..S,
// model ages 1..na, model years 1..ny, cohorts 1..nc, peel rows 1..R+1 with the full
// fit in row 1). A read-only view: it must not outlive the data model it was taken from.
#pragma once

#include <string>
#include <vector>

#include "model/data_model.h"
#include "model/farray.h"
#include "model/fit_records.h"

namespace kovra::plot {

using View1 = ArrayView<const double, 1>;
using View2 = ArrayView<const double, 2>;
using View3 = ArrayView<const double, 3>;

struct PlotData {
    int num_surveys = 0;
    int num_ages = 0, num_years = 0, num_cohorts = 0;
    int model_first_age = 0, model_first_year = 0;
    int num_retro_years = 0;
    int mean_f_first_age = 0, mean_f_last_age = 0;
    bool model_fitted = false;
    bool run_retro = false;
    std::string version = "3.0 ";

    // Per selected series, element s - 1 for series s.
    std::vector<std::string> survey_names;
    std::vector<int> survey_first_age, survey_last_age, survey_first_year, survey_num_years;

    View3 survey;                                       // S, na, ny: mean-standardised indices
    View3 residuals;                                    // S, na, ny
    ArrayView<const AgeRegression, 3> age_regressions;  // S, na, na: (series, Y age, X age)

    View1 est_f, se_f;                                           // ny
    View1 est_s, se_s;                                           // na
    View1 est_r, se_r;                                           // nc
    View1 summary_rec, summary_ssb, summary_tsb, summary_meanz;  // ny
    View1 var_rec, var_ssb, var_tsb, var_meanz;                  // ny

    View2 est_f_retro, se_f_retro;  // R + 1, ny
    View2 est_s_retro, se_s_retro;  // R + 1, na
    View2 est_r_retro, se_r_retro;  // R + 1, nc
    View2 summary_rec_retro, summary_ssb_retro, summary_tsb_retro,
        summary_meanz_retro;                                             // R + 1, ny
    View2 var_rec_retro, var_ssb_retro, var_tsb_retro, var_meanz_retro;  // R + 1, ny

    // The name of series s (1-based) without trailing blanks.
    std::string name(int s) const;
};

// The view of a data model whose arrays exist (after a complete import).
PlotData plot_data(const DataModel& dm);

}  // namespace kovra::plot
