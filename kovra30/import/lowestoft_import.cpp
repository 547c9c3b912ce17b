/*
 * Runs one import: it clears the records of the previous import, asks for an index file, and in
 * load reads every file's headers, lists what is available, asks for the series selection, builds
 * a new DataModel beside the current one and reads the data into it. The new model replaces the
 * current one through adopt, only as load's last step. Any ImportError, IndexError or bad_alloc
 * thrown on the way is caught in run and turned into a status, message and detail, and the current
 * directory goes back to where it was.
 */
#include "lowestoft_import.h"

#include <new>
#include <system_error>

#include "import_context.h"
#include "import_error.h"
#include "index_file.h"
#include "listings.h"

namespace kovra::lowestoft {
namespace {

// The new data set takes the place of the old one; the program's own state stays.
void adopt(DataModel& dm, DataModel&& built) {
    // These fields belong to the program, not the data set; copying them into `built` first keeps
    // them across the move assignment that replaces everything else.
    built.fit_mode = dm.fit_mode;
    built.kovra_error = dm.kovra_error;
    built.version = dm.version;
    dm = std::move(built);
    dm.model_fitted = false;
}

}  // namespace

ImportResult LowestoftImport::run(DataModel& dm, ImportPrompts& prompts, TextOutput& out) {
    // Cleared first, so the record accessors show only how far this import got.
    index_ = {};
    catch_ = {};
    fleets_ = {};
    biomass_ = {};

    ImportResult result;
    // A failed import leaves the data set that was loaded, and with it the folder into
    // which the analyses of that data set write their result files.
    std::error_code ignored;
    // The error_code overload gives an empty path on failure, which the restore below then skips.
    const std::filesystem::path folder_before = std::filesystem::current_path(ignored);
    const std::optional<std::filesystem::path> chosen = prompts.choose_index_file();
    if (!chosen) {
        result.cancelled = true;
        dm.import_status = 0;
        dm.data_loaded = false;
        return result;
    }
    try {
        load(*chosen, dm, prompts, out, result);
        result.loaded = true;
        dm.data_loaded = true;
    } catch (const ImportError& e) {
        result.status = e.status();
        result.message = e.message();
        result.detail = e.detail();
    } catch (const IndexError& e) {
        // An array index out of range is reported as a failed content check (status 1).
        result.status = kStatusCheckFailed;
        result.message = "The data do not fit the arrays of the data set.";
        result.detail = e.what();
    } catch (const std::bad_alloc&) {
        result.status = kStatusCheckFailed;
        result.message = "Not enough memory for the data set.";
    }
    // The folder is restored only on failure; a complete import leaves the data set's folder as
    // the current directory.
    if (!result.loaded) {
        dm.data_loaded = false;
        if (!folder_before.empty()) std::filesystem::current_path(folder_before, ignored);
    }
    dm.import_status = result.status;
    dm.import_message = result.message;
    return result;
}

void LowestoftImport::load(const std::filesystem::path& chosen, DataModel& dm,
                           ImportPrompts& prompts, TextOutput& out, ImportResult& result) {
    // A name relative to the current directory would point elsewhere once the data set's
    // folder has become the current directory.
    std::error_code ignored;
    // On failure absolute gives an empty path, and the chosen path is used as it was given.
    std::filesystem::path index_path = std::filesystem::absolute(chosen, ignored);
    if (index_path.empty()) index_path = chosen;
    const std::filesystem::path folder = index_path.parent_path();
    index_.file_name = file_name_part(index_path.string());
    // Result files of the analyses go to the data set's folder.
    if (!folder.empty()) std::filesystem::current_path(folder, ignored);
    out.select();
    ImportContext ctx{folder.empty() ? std::filesystem::path(".") : folder, out, {}, {}};

    read_index_file(index_path, index_, catch_, fleets_, biomass_, ctx);
    catch_header_pass(catch_, ctx);
    announce_fleet_files(fleets_, out);
    fleet_header_pass(fleets_, ctx);
    biomass_header_pass(biomass_, ctx);
    list_available_data(catch_, fleets_, biomass_, out);

    const SeriesDialogSetup setup =
        series_dialog_setup(catch_, fleets_, biomass_, index_.file_name);
    const SeriesSettings settings = prompts.choose_series(setup);
    // A returned reason means the settings fail the check; it ends the import as a failed check.
    if (auto why = check_series_settings(setup, settings))
        throw ImportError(kStatusCheckFailed, *why);

    DataModel built;
    apply_series_settings(setup, settings, catch_, fleets_, biomass_, built);
    out.text("");
    list_selected_data(catch_, fleets_, biomass_, built, out);

    const AllocationResult allocation = import_allocation(
        built, [&](const std::string& message) { return prompts.allocation_failed(message); });
    if (!allocation.ok()) {
        // end_program is set before the throw, so run's caller still sees it in the result.
        result.end_program = allocation.stopped;
        throw ImportError(kStatusCheckFailed, "Allocation error for " + allocation.failed.front());
    }

    survey_timing(fleets_, built);
    // The data passes each write into `built`; the standardising steps and the echo come after
    // them, so they see the values read.
    catch_data_pass(catch_, built, ctx);
    fill_with_three_year_means(catch_, built, out);
    fleet_data_pass(fleets_, built, ctx);
    biomass_data_pass(biomass_, built, ctx);
    standardise_indices(fleets_, built, out);
    standardise_biomass_indices(biomass_, built, out);
    echo_loaded_data(fleets_, biomass_, built, out);

    result.message = ctx.last_message;
    // Last, so an exception anywhere above leaves `dm` untouched.
    adopt(dm, std::move(built));
}

}  // namespace kovra::lowestoft
