// The one shared data model of kovra30: counts and windows of the imported data set,
// the settings of the series dialog, the program state, and the 73 arrays that hold
// the data, the fit results, the retrospective peels and the scan runs.
//
// Arrays indexed by age or year use true ages and years over the array window;
// arrays indexed over the model window use positions 1..n; series count from 1 and
// retrospective peels from 0 (peel 0 is the standard analysis).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "farray.h"
#include "fit_records.h"

namespace kovra {

struct DataModel {
    // Counts and windows, set together by the series selection of an import.
    int num_surveys = 0;
    int num_bsurveys = 0;
    int model_first_age = 0, model_last_age = 0;
    int model_first_year = 0, model_last_year = 0;
    int num_ages = 0, num_years = 0, num_cohorts = 0;
    int array_first_age = 0, array_last_age = 0;
    int array_first_year = 0, array_last_year = 0;
    int num_retro_years = 0;

    // Settings of the analysis, from the series dialog.
    int mean_f_first_age = 0, mean_f_last_age = 0;
    double lambda = 0.0;
    int ref_age = 0;
    bool run_retro = false;
    int catch_first_age = 0, catch_last_age = 0;
    int catch_first_year = 0, catch_last_year = 0;
    int catch_plus_group = 0;

    // Program state.
    bool data_loaded = false;
    bool model_fitted = false;
    FitMode fit_mode = FitMode::standard;
    int import_status = 0;
    std::string import_message;
    FitError kovra_error;
    std::string version = "3.0 ";

    // Scan run copies of the model window and the settings of the current scan run.
    int scan_num_surveys = 0;
    int scan_first_age = 0, scan_last_age = 0, scan_num_ages = 0;
    int scan_first_year = 0, scan_last_year = 0, scan_num_years = 0;
    int scan_ref_age = 0;
    double scan_lambda = 0.0;
    double scan_q1 = 0.0;

    // Age-structured index data (S = selected series).
    Array<double, 2> survey_effort;                                         // S, Y
    Array<double, 1> survey_rho;                                            // S
    Array<double, 3> survey, survey_scan;                                   // S, A, Y
    Array<std::string, 1> survey_names;                                     // S
    Array<int, 1> survey_first_age, survey_last_age, survey_num_ages;       // S
    Array<int, 1> survey_first_year, survey_last_year, survey_num_years;    // S
    Array<double, 3> survey_q, survey_q_scan, survey_wts, survey_wts_scan;  // S, A, Y
    Array<AgeRegression, 3> age_regressions;                                // S, MA, MA
    Array<double, 3> residuals, residuals_scan;                             // S, A, Y

    // Biomass index data (B = selected biomass series).
    Array<double, 2> bsurvey, bsurvey_wts, bresiduals;  // B, Y
    std::vector<std::string> bsurvey_names;             // B, for the reports

    // Catch and biological data.
    Array<double, 1> landings;                                                            // Y
    Array<double, 2> catchnum, catchwt, stockwt, natmort, maturity, fprop, mprop, zprop;  // A, Y

    // Results of the standard analysis (and of the last scan run).
    Array<double, 1> params, se_params;                                     // P
    Array<double, 1> s_scan, se_s_scan;                                     // MA
    Array<double, 2> abundance, totalmort, var_totalmort;                   // A, Y
    Array<double, 1> summary_rec, summary_ssb, summary_tsb, summary_meanz;  // Y
    Array<double, 1> var_meanz, var_rec, var_ssb, var_tsb;                  // Y

    // Retrospective peels (R = 0..num_retro_years).
    Array<FitError, 1> kovra_error_retro;            // R
    Array<double, 2> params_retro, se_params_retro;  // R, P
    Array<double, 2> summary_rec_retro, summary_ssb_retro, summary_tsb_retro,
        summary_meanz_retro;                                                        // R, Y
    Array<double, 2> var_meanz_retro, var_rec_retro, var_ssb_retro, var_tsb_retro;  // R, Y
    Array<double, 3> abundance_retro, totalmort_retro, var_totalmort_retro;         // R, A, Y
    Array<double, 4> residuals_retro;                                               // R, S, A, Y
    Array<double, 3> bresiduals_retro;                                              // R, B, Y

    // Effects of the model window.
    Array<double, 1> est_f, est_s, est_r, se_f, se_s, se_r;  // MY, MA, MC
    Array<double, 2> est_f_retro, est_s_retro, est_r_retro;  // R, MY / MA / MC
    Array<double, 2> se_f_retro, se_s_retro, se_r_retro;

    int num_params() const { return 2 * num_years + 2 * num_ages - 4; }
    // True when the arrays of an import exist.
    bool arrays_exist() const { return survey_effort.allocated(); }
};

// Outcome of creating the 73 arrays.
struct AllocationResult {
    std::vector<std::string> failed;  // names of the arrays that could not be created
    bool stopped = false;             // the user stopped at a failure message
    bool ok() const { return failed.empty() && !stopped; }
};

// Called with "Allocation error for <name>" for each array that cannot be created;
// returns true to go on with the next array (OK), false to stop (Cancel).
using AllocationFailureHandler = std::function<bool(const std::string& message)>;

// Creates all 73 arrays from the counts and windows, in their fixed order, and presets
// them (-99 for the double arrays, empty names; the integer arrays, the two record
// arrays and residuals_scan are left as created). Arrays that still exist are
// released first. When any creation fails, every array is released again, so that no
// later stage can touch a partial data model.
AllocationResult import_allocation(DataModel& dm, const AllocationFailureHandler& on_failure);

// Releases every array of the data model.
void import_deallocation(DataModel& dm);

}  // namespace kovra
