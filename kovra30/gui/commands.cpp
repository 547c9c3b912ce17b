#include "commands.h"

#include <filesystem>
#include <stdexcept>

#include "analysis/analysis_commands.h"
#include "gui/dialog_import_prompts.h"
#include "gui/plot_window.h"
#include "import/lowestoft_import.h"
#include "menu_ids.h"
#include "report/formats.h"

namespace kovra {

void after_import(CommandContext& c, const std::string& detail) {
    if (c.model.import_status != 0) {
        c.out.select();
        c.out.text("");
        c.out.text(trim_right(c.model.import_message));
        if (!detail.empty()) c.out.text(detail);
        c.out.text("");
        c.model.data_loaded = false;
        // A failed import replaces nothing: say so, lest the next analysis be taken for
        // one of the data set that failed.
        if (c.model.arrays_exist()) {
            std::error_code ignored;
            c.out.text(
                "The data set imported before is still loaded; Analysis and Plot act "
                "on it, and the result files go to " +
                std::filesystem::current_path(ignored).string());
            c.out.text("");
        }
        return;
    }
    if (!c.model.data_loaded) return;
    c.menus.set_enabled(menu_id::analysis, true);
    c.menus.set_enabled(menu_id::plot, true);
    regressions_after_import(c.model, c.out);
}

void import_lowestoft_files(CommandContext& c) {
    // A failed import goes back to the folder of the data set still loaded; the next
    // file dialog opens where the user was, beside the files to mend.
    lowestoft::DialogImportPrompts prompts(c.dialogs, c.window, {},
                                           c.index_folder ? *c.index_folder : QString());
    lowestoft::LowestoftImport importer;
    const lowestoft::ImportResult result = importer.run(c.model, prompts, c.out);
    if (c.index_folder && !result.cancelled)
        *c.index_folder = result.loaded ? QString() : prompts.chosen_folder();
    // Cancel on a failure to create an array ends the program, as any failure the
    // program cannot go on from: the text can be saved first, and the exit status says
    // that the run failed.
    if (result.end_program) throw std::runtime_error(result.message);
    after_import(c, result.detail);
}

void run_standard_analysis(CommandContext& c) {
    standard_analysis(c.model, c.out, c.prompts);
}

void run_scan(CommandContext& c) {
    sensitivity_scan(c.model, c.out, c.prompts);
}

void show_plot_window(CommandContext& c) {
    // Plot is enabled only by a complete import; without its arrays there is nothing to show.
    if (!c.model.arrays_exist()) return;
    gui::kovra_plot_window(c.model, c.dialogs, c.window);
}

}  // namespace kovra
