// The age-structured tuning file and its optional catchability and weighting files, in
// the fleet layout: a title, 100 + the number of series, and per series a name, its
// years, its codes and survey period, its ages, and one data line per year (the effort,
// then one value per age).
//
// The header pass checks every series and that the catchability and weighting files
// match the tuning file series by series. After the series selection the data pass
// turns the selected series into index per unit effort with their catchabilities and
// weightings, and every selected index series is divided by its mean over the model
// window.
#pragma once

#include "import_context.h"
#include "lowestoft_records.h"
#include "model/data_model.h"

namespace kovra::lowestoft {

// The three files in the fleet layout as read, and their copies holding the selected
// series in order.
struct FleetFiles {
    TuningSet tuning, catchability, weighting;
    TuningSet selected_tuning, selected_catchability, selected_weighting;
};

// Writes the lines that announce the three files. An import without a tuning file ends
// here with a failure: it has no data to load.
void announce_fleet_files(const FleetFiles& files, TextOutput& out);

// Reads and checks the headers of the tuning file, then of the catchability and
// weighting files when they are named.
void fleet_header_pass(FleetFiles& files, ImportContext& ctx);

// Survey timing of each selected series: the middle of its survey period.
void survey_timing(const FleetFiles& files, DataModel& dm);

// Reads the selected series of the three files into survey, survey_effort, survey_q and
// survey_wts, with the per-series arrays and the selected copies.
void fleet_data_pass(FleetFiles& files, DataModel& dm, ImportContext& ctx);

// Divides each selected age-structured series by the mean of its present values over
// the model window. A series whose present values are all zero is left as it is, with
// a line that says so; one whose values cannot be standardised ends the import.
void standardise_indices(const FleetFiles& files, DataModel& dm, TextOutput& out);

}  // namespace kovra::lowestoft
