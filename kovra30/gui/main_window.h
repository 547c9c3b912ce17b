// The main window of kovra30: the menu bar of the commands, a four-part status bar
// with the working directory, and the text output window it owns. Every menu entry
// carries its id into dispatch(); each command runs to its end before the next one
// can start.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "commands.h"
#include "gui/kit/dialog_prompts.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/editor_output.h"
#include "gui/kit/environment.h"
#include "gui/kit/input_block.h"
#include "gui/kit/menu_registry.h"
#include "gui/kit/status_bar.h"
#include "model/data_model.h"
#include "text_output_window.h"

namespace kovra {

// Exit status of a run that ends because of an error.
inline constexpr int kExitOnError = 1;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    struct Services {
        kit::Dialogs& dialogs;
        kit::Clock clock = kit::local_now;
        // Ends the event loop with the program's exit status.
        std::function<void(int status)> quit;
        // The date the program was built, as the about box shows it (" 7 March 2001").
        std::string build_date;
    };

    explicit MainWindow(Services services);
    ~MainWindow() override;

    // Start-up: the main window opens at the top left of the screen, the home folder
    // becomes the working directory and the text output window opens with its run
    // heading.
    void start();

    // Runs the command of a menu id; ids without a command, and any id while a
    // command runs, do nothing.
    void dispatch(int id);

    // Runs `command` as a command: the menus are greyed while it runs, a result file
    // that cannot be written is reported and ends only the command, and any other
    // failure ends the program with kExitOnError after offering to save the text.
    void run_command(const std::function<void()>& command);

    // Replaces the text output window by a new one holding only the run heading,
    // without asking about the old text; the main window is current afterwards.
    void clear_text_window();

    // Ends the program: the windows close without a question and the event loop ends
    // with `status`.
    void end_program(int status);
    // Ends the program after a failure it cannot go on from: the message is shown,
    // unsaved text can be saved, and the exit status is kExitOnError.
    void end_program_on_error(const QString& message);

    // What the commands of the window work with: its data model, the text output, the
    // questions titled as the main window, the dialogs and the menu entries.
    CommandContext command_context();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    class BusyGuard;

    void create_menus();
    void select_working_directory();
    void show_about();
    void set_menus_enabled(bool enabled);

    Services services_;
    DataModel model_;
    kit::EditorTextOutput output_;
    kit::DialogPrompts prompts_;
    kit::MenuRegistry menus_;
    std::unique_ptr<kit::PartStatusBar> status_;
    QPointer<TextOutputWindow> text_window_;
    QString working_directory_;
    QString index_folder_;  // where the import's file dialog starts, when not the current one
    bool busy_ = false;
    bool ended_ = false;
};

}  // namespace kovra
