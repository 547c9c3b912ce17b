// The biomass index file and its weighting file, in their column layout: a title; the
// number of series, the number of data rows and a column to leave out; the column
// headings; then one row per year: the year and one value per column.
//
// The header pass reads each file whole and learns the series' names and the years in
// which each has a value. The data pass copies the selected series into bsurvey and
// their weights into bsurvey_wts, each row at its own year.
#pragma once

#include "import_context.h"
#include "lowestoft_records.h"
#include "model/data_model.h"

namespace kovra::lowestoft {

struct BiomassFiles {
    BiomassSet index, weights;
};

// Writes the two announcement lines and reads the files that are named.
void biomass_header_pass(BiomassFiles& files, ImportContext& ctx);

// Copies the selected series and their weights into the data model (nothing when no
// biomass series is selected).
void biomass_data_pass(const BiomassFiles& files, DataModel& dm, ImportContext& ctx);

// Divides each selected biomass series by the mean of its present values over the model
// years; as for the age-structured series (standardise_indices).
void standardise_biomass_indices(const BiomassFiles& files, DataModel& dm, TextOutput& out);

}  // namespace kovra::lowestoft
