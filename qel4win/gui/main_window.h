// The multiple-document main window: menus, tool bar and status bar, the file
// commands, the validation of the data set, the two VPA methods, the result windows,
// and Copy and Print of the active child window. It owns the program's one data set
// and its global statistics.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "assessment_data.h"
#include "global_statistics.h"
#include "prompter.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace qel {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Takes the prompter; none means Qt's own boxes and dialogs.
    explicit MainWindow(std::unique_ptr<Prompter> prompter = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    AssessmentData& data() { return data_; }
    const GlobalStatistics& statistics() const { return statistics_; }
    QMdiArea* mdi_area() const { return mdi_; }
    QString status_text(int panel) const;

    // Menu and tool bar elements, by the names of their captions.
    struct Actions {
        QAction *file_new, *file_open, *file_save, *exit;
        QAction *standard_vpa, *cohort_analysis;
        QAction *general_info, *summary, *full_results;
        QAction *yield_per_recruit, *transition, *sensitivity;
        QAction *vpa_options, *size_to_age;
        QAction *tile_vertical, *tile_horizontal, *cascade, *arrange, *close_all;
        QAction *help, *about;
        QAction *tool_new, *tool_open, *tool_save, *tool_vpa, *tool_copy, *tool_print, *tool_graph;
    };
    const Actions& actions() const { return actions_; }
    QMenu* results_menu() const { return results_menu_; }
    QMenu* analyses_menu() const { return analyses_menu_; }
    QMenu* run_vpa_menu() const { return run_vpa_menu_; }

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
    void copy_active();
    void print_active();
    void graph_active();
    void tile_vertical();
    void tile_horizontal();
    void arrange_icons();
    void close_all();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void create_actions();
    void create_menus();
    void create_tool_bar();
    void create_status_bar();
    void set_status(int panel, const QString& text);
    void set_results_enabled(bool enabled);
    // Runs the data set's check; shows its box and returns false when it fails.
    bool validate();
    void run_vpa_command(VpaMethod method);
    // Checks the Run VPA item of the method in force, data_.vpa_method.
    void show_vpa_method();
    QWidget* add_child(QWidget* window);
    // Builds a result window under the busy cursor and adds it; a window that cannot be
    // built shows the computing-error box instead.
    QWidget* open_result_window(const std::function<QWidget*()>& make);
    // Child windows in a row (Qt::Horizontal) or in a column (Qt::Vertical), filling the
    // frame.
    void tile(Qt::Orientation direction);
    void subwindow_activated(QMdiSubWindow* window);
    void rebuild_window_menu();
    static QString folder_of(const QString& path);

    std::unique_ptr<Prompter> prompter_;
    AssessmentData data_;
    GlobalStatistics statistics_;
    QMdiArea* mdi_;
    Actions actions_{};
    QMenu* run_vpa_menu_ = nullptr;
    QMenu* results_menu_ = nullptr;
    QMenu* analyses_menu_ = nullptr;
    QMenu* window_menu_ = nullptr;
    QList<QAction*> window_list_;
    std::array<QLabel*, 4> status_{};
    // The file names last chosen in File/Open; File/New clears them.
    QString data_file_name_;
    QString parameter_file_name_;
};

}  // namespace qel
