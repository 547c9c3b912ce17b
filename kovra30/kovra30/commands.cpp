#include "commands.h"

#include "analysis_commands.h"
#include "definitions/formats.h"
#include "menu_ids.h"

namespace kovra {

namespace {

// Reads a Lowestoft data set into the data model. Sets import_status and
// import_message; a complete import sets data_loaded. To be provided by the Lowestoft
// import; until then nothing is imported.
void read_lowestoft_data(CommandContext& c) {
    c.model.import_status = 0;
    c.model.import_message.clear();
}

// Regressions between ages of the selected series, printed and kept in
// age_regressions for the plots.
void index_age_regressions(CommandContext& c) {
    regressions_after_import(c.model, c.out);
}

}  // namespace

void after_import(CommandContext& c) {
    if (c.model.import_status != 0) {
        c.out.select();
        c.out.text("");
        c.out.text(trim_right(c.model.import_message));
        c.out.text("");
        c.model.data_loaded = false;
        return;
    }
    if (!c.model.data_loaded) return;
    c.menus.set_enabled(menu_id::analysis, true);
    c.menus.set_enabled(menu_id::plot, true);
    index_age_regressions(c);
}

void import_lowestoft_files(CommandContext& c) {
    read_lowestoft_data(c);
    after_import(c);
}

void run_standard_analysis(CommandContext& c) {
    standard_analysis(c.model, c.out, c.prompts, c.title);
}

void run_scan(CommandContext& c) {
    sensitivity_scan(c.model, c.out, c.prompts, c.title);
}

// To be provided with the plot window.
void show_plot_window(CommandContext&) {}

}  // namespace kovra
