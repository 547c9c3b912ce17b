// The index file of a Lowestoft data set: a title, the code 1, the names of the eight
// catch-data files, two lines that are not used, and the names of the tuning,
// catchability and weighting files and of the biomass index and weighting files, each
// of those five optional.
#pragma once

#include <filesystem>

#include "biomass_files.h"
#include "catch_files.h"
#include "fleet_files.h"
#include "import_context.h"
#include "lowestoft_records.h"

namespace kovra::lowestoft {

inline constexpr std::string_view kIndexCodeLabel = "Index file code incorrect (should be 1): ";

// Reads the index file at `path` (whose name without folder is record.file_name), writes
// the heading rule and one line per catch-data file found, and fills the file names of
// the catch headers and of the five optional files ("None" for an absent one).
void read_index_file(const std::filesystem::path& path, IndexFileRecord& record,
                     CatchHeaders& catch_headers, FleetFiles& fleets, BiomassFiles& biomass,
                     ImportContext& ctx);

}  // namespace kovra::lowestoft
