// The commands of the main window that work on the data model: the import of a
// Lowestoft data set, the standard analysis, the sensitivity scan and the plot window.
#pragma once

#include <QString>
#include <string>

#include "gui/kit/dialogs.h"
#include "gui/kit/menu_registry.h"
#include "model/data_model.h"
#include "report/prompts.h"
#include "report/text_output.h"

class QWidget;

namespace kovra {

// What a command works with.
struct CommandContext {
    DataModel& model;
    TextOutput& out;           // the text output window; select() before the first line
    Prompts& prompts;          // the computations' questions, titled as the main window
    kit::Dialogs& dialogs;     // file choosers and message boxes
    kit::MenuRegistry& menus;  // the main window's menu entries by id (menu_ids.h)
    QWidget* window;           // the main window, parent of the command's dialogs
    // Where the import's file dialog starts: the folder of the index file of a failed
    // import, which the current directory no longer is; empty: the current directory.
    QString* index_folder = nullptr;
};

// Lowestoft VPA files: reads the data set through the import's dialogs, then reports
// a failed import, or computes the regressions between ages after a complete one.
void import_lowestoft_files(CommandContext& c);

// Analysis Standard: the standard fit, then the retrospective runs when wanted.
void run_standard_analysis(CommandContext& c);

// Analysis Scan settings: the sensitivity scan over reference age, lambda and q1.
void run_scan(CommandContext& c);

// Plot: the plot window, until the user closes it.
void show_plot_window(CommandContext& c);

// What the main program does with the outcome of an import: a failure's message, and
// the detail of where in the file it lies when there is one, are printed between two
// empty lines and the data-loaded flag cleared; a complete import (status 0, data
// loaded) enables the Analysis popup and Plot, and the regressions between ages follow.
void after_import(CommandContext& c, const std::string& detail = {});

}  // namespace kovra
