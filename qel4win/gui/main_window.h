// The multiple-document main window: menus, tool bar and status bar. Its commands go
// through the session (files, validation, the two VPA methods) and open the child
// windows; Copy and Print act on the active result window. One function, update_menus(),
// decides what is enabled, from the session and the active child window.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "gui/prompter.h"
#include "session/session.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace qel {

class AboutBox;
class DataEditor;
class GraphAssistant;
class ParameterEditor;
class ResultWindow;
class VpaOptionsDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Works on `session`, which outlives the window; takes the prompter (none means Qt's
    // own boxes and dialogs).
    explicit MainWindow(Session& session, std::unique_ptr<Prompter> prompter = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The menu items and tool buttons are named after their captions: "file_new",
    // "file_open", "file_save", "exit", "standard_vpa", "cohort_analysis", "general_info",
    // "summary", "full_results", "yield_per_recruit", "transition", "sensitivity",
    // "vpa_options", "size_to_age", "tile_vertical", "tile_horizontal", "cascade",
    // "arrange", "close_all", "close_child" (Ctrl+F4, no menu item), "help", "about", and
    // "tool_new", "tool_open", "tool_save", "tool_vpa", "tool_copy", "tool_print",
    // "tool_graph". The frame of the child windows is named "mdi_area", the Results and Analyses
    // menus "results_menu" and "analyses_menu", the four panels of the status bar "status panel 0"
    // to "status panel 3".

    // Commands.
    void new_file();
    void open_file();
    void save_file();
    void run_vpa_menu_opened();
    void run_standard_vpa();
    void run_cohort_analysis();
    void vpa_button();
    QWidget* open_general_info();
    QWidget* open_summary();
    QWidget* open_full_results();
    // Analyses: each opens a new window, or tells why it cannot.
    QWidget* open_yield_per_recruit();
    QWidget* open_transition();
    QWidget* open_sensitivity();
    // Writes the data set converted to age classes as a data file and a parameter file.
    void convert_size_to_age();
    void copy_active();
    void print_active();
    // The text that Copy and Print put out of `window`, made under a progress dialog
    // labelled `label`; nothing when the user cancelled it.
    std::optional<QString> output_text(const ResultWindow& window, const QString& label);
    // Opens a graph assistant on the active window; null when it cannot chart it.
    QWidget* graph_active();
    void tile_vertical();
    void tile_horizontal();
    void arrange_icons();
    void close_all();
    void show_vpa_options();
    void show_help_contents();
    void show_about();

    // The windows made at start-up and kept for the whole run are "vpa_options" and
    // "about_box".

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Actions {
        QAction *file_new, *file_open, *file_save, *exit;
        QAction *standard_vpa, *cohort_analysis;
        QAction *general_info, *summary, *full_results;
        QAction *yield_per_recruit, *transition, *sensitivity;
        QAction *vpa_options, *size_to_age;
        QAction *tile_vertical, *tile_horizontal, *cascade, *arrange, *close_all, *close_child;
        QAction *help, *about;
        QAction *tool_new, *tool_open, *tool_save, *tool_vpa, *tool_copy, *tool_print, *tool_graph;
    };

    void create_actions();
    void create_menus();
    void create_tool_bar();
    void create_status_bar();
    void set_status(int panel, const QString& text);
    // Enables every command and checks the VPA method in force, from the session and the
    // active child window.
    void update_menus();
    // The active child when it is a result window that shows a text (one that has not run
    // yet shows none).
    ResultWindow* active_result_window() const;
    GraphAssistant* active_graph_assistant() const;
    // Runs the data set's check; tells why and returns false when it fails.
    bool validate();
    void run_vpa_command(VpaMethod method);
    // Adds `window` as a child window of `size` (bounded by the frame) and activates it;
    // a frame whose active child is maximised shows it maximised too.
    QMdiSubWindow* add_child(QWidget* window, QSize size);
    // Grows the main window, as far as its screen allows, so that a child window of
    // `child` size fits in the frame.
    void grow_frame_for(QSize child);
    // Opens a result window from the tables that `make_tables` gives, under the busy
    // cursor; a failure of `command` is told instead.
    QWidget* open_result_window(const QString& command,
                                const std::function<Outcome(ResultTables&)>& make_tables,
                                const std::function<ResultWindow*(ResultTables)>& make_window);
    // Child windows in a row (Qt::Horizontal) or in a column (Qt::Vertical), filling the
    // frame.
    void tile(Qt::Orientation direction);
    void rebuild_window_menu();
    // The windows with results of the data set `replaced` name it as an earlier one.
    void mark_results_of(const DataSetOrigin& replaced);
    static QString folder_of(const QString& path);
    // The options dialog, the about box and the help keys, made at start-up.
    void create_options_help_and_about();
    // The options dialog shows the options of the data set, which opening or saving a
    // data file resets.
    void show_options_of_data_set();
    // A new data editor over the data set, in place of the one open; `caption` is its
    // file's name, if any.
    void open_data_editor(const QString& caption);
    void open_parameter_editor(const QString& caption);

    Session& session_;
    std::unique_ptr<Prompter> prompter_;
    QMdiArea* mdi_;
    Actions actions_{};
    QMenu* run_vpa_menu_ = nullptr;
    QMenu* results_menu_ = nullptr;
    QMenu* analyses_menu_ = nullptr;
    QMenu* window_menu_ = nullptr;
    QList<QAction*> window_list_;
    std::array<QLabel*, 4> status_{};
    VpaOptionsDialog* options_ = nullptr;
    AboutBox* about_ = nullptr;
    // The data and parameter editors opened last, while they are open.
    QPointer<DataEditor> data_editor_;
    QPointer<ParameterEditor> parameter_editor_;
};

}  // namespace qel
