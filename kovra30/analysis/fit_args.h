// What the commands hand to one model fit: the model window, the settings and the
// sections of the data model through which the fit reads its data and writes its
// results. Every section is seen 1-based; writes land in the data model.
#pragma once

#include <string>
#include <vector>

#include "model/farray.h"
#include "model/fit_records.h"

namespace kovra {

struct FitArgs {
    int first_age = 0;  // first age of the model window
    int num_ages = 0;
    int first_year = 0;
    int num_years = 0;
    int num_surveys = 0;
    int num_bsurveys = 0;
    int ref_age = 0;           // an age, not a position
    int mean_f_first_age = 0;  // ages of the mean-Z window
    int mean_f_last_age = 0;
    double lambda = 0.0;

    VecView<double> params;  // 2*ny + 2*na - 4 leading positions are written
    VecView<double> se_params;
    FitError* error = nullptr;
    VecView<double> est_s, est_f, est_r;  // age, year and cohort effects
    VecView<double> se_s, se_f, se_r;

    ArrayView<const double, 3> survey, survey_q, survey_wts;  // (series, age, year)
    ArrayView<const double, 2> bsurvey, bsurvey_wts;          // (biomass series, year)
    ArrayView<const double, 2> stockwt, maturity, zprop;      // (age, year)
    VecView<const double> survey_rho;                         // (series)
    std::vector<std::string> bsurvey_names;                   // for the report; may be empty

    ArrayView<double, 2> abundance, totalmort;  // (age, year)
    VecView<double> summary_rec, summary_ssb, summary_tsb, summary_meanz;
    ArrayView<double, 2> var_totalmort;
    VecView<double> var_meanz, var_rec, var_ssb, var_tsb;  // var_ssb, var_tsb never written
    ArrayView<double, 3> residuals;                        // (series, age, year)
    ArrayView<double, 2> bresiduals;                       // (biomass series, year)

    FitMode mode = FitMode::standard;
};

}  // namespace kovra
