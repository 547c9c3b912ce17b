// What the import lists in the text window: the data available in the files (before the
// series selection), the data selected (after it), and an echo of every table loaded,
// over the model window, with the settings.
#pragma once

#include "biomass_files.h"
#include "catch_files.h"
#include "fleet_files.h"
#include "model/data_model.h"
#include "report/text_output.h"

namespace kovra::lowestoft {

void list_available_data(const CatchHeaders& catch_headers, const FleetFiles& fleets,
                         const BiomassFiles& biomass, TextOutput& out);

void list_selected_data(const CatchHeaders& catch_headers, const FleetFiles& fleets,
                        const BiomassFiles& biomass, const DataModel& dm, TextOutput& out);

void echo_loaded_data(const FleetFiles& fleets, const BiomassFiles& biomass, const DataModel& dm,
                      TextOutput& out);

}  // namespace kovra::lowestoft
