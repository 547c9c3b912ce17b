// The Lowestoft import: picks an index file, reads every file of the data set once for
// its headers, lets the user choose the series and windows, builds a new data model and
// reads the data into it, and lists what it found and loaded in the text window.
//
// The new data model is built beside the current one and takes its place only when the
// import completes; an import that fails at any stage leaves the data set already
// loaded, its results and the program's menus as they were.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "biomass_files.h"
#include "catch_files.h"
#include "fleet_files.h"
#include "lowestoft_records.h"
#include "model/data_model.h"
#include "report/text_output.h"
#include "series_selection.h"

namespace kovra::lowestoft {

// The questions the import puts to the user. The program answers them with its file
// dialog, the series-selection dialog and a message box; tests script the answers.
class ImportPrompts {
  public:
    virtual ~ImportPrompts() = default;
    // The index file to import, or nothing when the user cancels.
    virtual std::optional<std::filesystem::path> choose_index_file() = 0;
    // The series-selection dialog; it cannot be cancelled and returns only settings that
    // pass check_series_settings.
    virtual SeriesSettings choose_series(const SeriesDialogSetup& setup) = 0;
    // "Allocation error for <name>" in a box with OK and Cancel; true for OK.
    virtual bool allocation_failed(const std::string& message) = 0;
};

struct ImportResult {
    // 0 success or nothing to report; 1 a content check failed; -1 a file ended too
    // early; -2 a file named in the index file does not exist; other positive values a
    // read that failed.
    int status = 0;
    std::string message;       // at most 255 characters
    std::string detail;        // where in the file, and what was wrong, when known
    bool cancelled = false;    // the file dialog was cancelled
    bool loaded = false;       // the import completed and the data model was replaced
    bool end_program = false;  // the user chose Cancel on an allocation failure message
};

class LowestoftImport {
  public:
    // Runs one import into `dm`, writing to `out`. On success `dm` holds the new data
    // set, data_loaded is true and model_fitted false; the caller then enables the
    // Analysis and Plot commands and computes the regressions between ages. On failure
    // `dm` keeps the data set it held, with data_loaded false; the caller prints the
    // message. The current directory is the index file's folder while the import runs
    // and stays so after a complete import, so that the analyses' result files go beside
    // the data set; a failed import goes back to the folder of the data set it keeps.
    ImportResult run(DataModel& dm, ImportPrompts& prompts, TextOutput& out);

    // The records of the last import, as far as it got.
    const IndexFileRecord& index_file() const { return index_; }
    const CatchHeaders& catch_headers() const { return catch_; }
    const FleetFiles& fleet_files() const { return fleets_; }
    const BiomassFiles& biomass_files() const { return biomass_; }

  private:
    void load(const std::filesystem::path& chosen, DataModel& dm, ImportPrompts& prompts,
              TextOutput& out, ImportResult& result);

    IndexFileRecord index_;
    CatchHeaders catch_;
    FleetFiles fleets_;
    BiomassFiles biomass_;
};

}  // namespace kovra::lowestoft
