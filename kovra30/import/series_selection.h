// The series selection of an import: what the series-selection dialog shows (the
// series, the defaults and the ranges of its fields), the check of the user's answer,
// and the counts and windows of the data model that follow from it.
//
// The dialog itself is a window (gui/series_dialog.h, in kovra_gui); everything here is
// plain data so that an import can run without a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "biomass_files.h"
#include "catch_files.h"
#include "fleet_files.h"
#include "model/data_model.h"

namespace kovra::lowestoft {

struct IntRange {
    int lo = 0, hi = 0;
};

// An age-structured tuning series as read, before any plus-group cut.
struct TuningSeriesInfo {
    std::string name;
    int first_age = 0, last_age = 0;
    int first_year = 0, last_year = 0;
};

// A biomass series: the first and last year in which it has a value (9999 and -9999
// when it has none).
struct BiomassSeriesInfo {
    std::string name;
    int first_year = 0, last_year = 0;
};

// The answers of the series-selection dialog.
struct SeriesSettings {
    std::vector<bool> tuning_selected;   // one per tuning series
    std::vector<bool> plus_group;        // one per tuning series: last age dropped
    std::vector<bool> biomass_selected;  // one per biomass series
    int mean_f_first_age = 0, mean_f_last_age = 0;
    int catch_first_age = 0, catch_last_age = 0;
    int catch_first_year = 0, catch_last_year = 0;
    bool catch_plus_group = true;
    double lambda = 1.0;
    int ref_age = 0;
    bool run_retro = true;
};

// What the dialog shows: the series, the defaults and the ranges of the number fields.
struct SeriesDialogSetup {
    std::vector<TuningSeriesInfo> tuning;
    std::vector<BiomassSeriesInfo> biomass;
    SeriesSettings defaults;
    IntRange mean_f_ages;  // both mean F and Z fields
    IntRange catch_ages;   // both catch age fields
    IntRange catch_years;  // both catch year fields
    IntRange ref_ages;     // the reference age field
};

// The model window and the counts that a selection gives.
struct ModelWindow {
    int num_surveys = 0, num_bsurveys = 0;
    int first_age = 0, last_age = 0, first_year = 0, last_year = 0;
    int num_ages = 0, num_years = 0, num_cohorts = 0;
    int num_retro_years = 0;
};

// Retrospective runs need five model years: with five, peel 0 (the standard analysis)
// is their only column; with fewer there is not even that.
inline constexpr int kMinYearsForRetro = 5;

// Defaults and ranges from the header passes. Throws ImportError when the catch-data
// files share no age or no year, which leaves no catch window to choose.
SeriesDialogSetup series_dialog_setup(const CatchHeaders& catch_headers, const FleetFiles& fleets,
                                      const BiomassFiles& biomass,
                                      const std::string& index_file_name);

ModelWindow model_window(const SeriesDialogSetup& setup, const SeriesSettings& settings);

// Why lambda is no smoothing weight, in a sentence for the dialog; nothing when it is one.
// A lambda that is not a number (NaN) is refused.
std::optional<std::string> check_lambda(double lambda);

// Why the settings make no model, in a sentence for the dialog; nothing when they do.
std::optional<std::string> check_series_settings(const SeriesDialogSetup& setup,
                                                 const SeriesSettings& settings);

// Marks the selected series and the plus-group cuts in the records, and sets the counts,
// windows and settings of the data model.
void apply_series_settings(const SeriesDialogSetup& setup, const SeriesSettings& settings,
                           const CatchHeaders& catch_headers, FleetFiles& fleets,
                           BiomassFiles& biomass, DataModel& dm);

}  // namespace kovra::lowestoft
