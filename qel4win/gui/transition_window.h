// Transition: the stock projected year by year from the results of the last VPA run
// after a change in fishing mortality. The window holds its own settings (how F changes,
// in the first year or each year, from its factor cells or a transition file; the
// recruitment model with A, B and the variance; deterministic or stochastic; years and
// iterations) and, after each Proceed, its own result table, which Copy and Print act on
// and the graph assistant charts. Several transition windows can be open at once.
#pragma once

#include <QString>
#include <memory>

#include "analyses/random_generator.h"
#include "analyses/recruitment.h"
#include "analyses/transition.h"
#include "gui/result_window.h"

class QButtonGroup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace qel {

class Prompter;
class ResultGrid;
class Session;

class TransitionWindow : public ResultWindow {
    Q_OBJECT
  public:
    TransitionWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TransitionWindow() override;

    // The settings as the controls give them; nothing, after telling why, when an edit
    // does not hold a number.
    std::optional<TransitionSettings> settings();

    // The controls are named: "RG_F", "RG_years", "RG_iatz" (simulation) and "RG_reclut"
    // (model), whose buttons have the codes of their choices as ids (FChange, ChangeYears,
    // 0 deterministic and 1 stochastic, RecruitModel); "factor grid"; the edits "Epa",
    // "Epb", "Ev", "Eiter" and "Eiatz"; the button "BProceed". The grid of the last run is
    // named after its table.

    // Commands of the buttons. Proceed shows the progress of a long run, which the user can
    // cancel; a cancelled run leaves the window and the data set as they were. A run that
    // fails or is refused once the edits are read clears the rows of the run before.
    void proceed();
    void open_parameters_assistant();
    void open_variance_assistant();

    // The series of the last run against the year; nothing before the first run.
    std::optional<GraphSource> graph_source() const override;

    QSize sizeHint() const override;

  protected:
    // While the focus is in this window, Alt and an underlined letter presses its button,
    // before a menu of the main window with the same letter ("P&roceed" and "&Results").
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPushButton* button_of(const QKeyEvent* key) const;
    QWidget* fishing_panel();
    QWidget* simulation_panel();
    void f_change_clicked(int id);
    void apply_clicked(int id);
    // The open dialog: true when a transition file was chosen.
    bool choose_file();
    void show_factor_grid(bool shown);
    // The factor grid takes the keyboard at the first factor that is not a number or is
    // negative.
    void focus_incorrect_factor();
    void set_heading(int row, int column, const QString& text);
    // One row for each gear that the arrays of the data set hold.
    void fit_factor_grid();
    void show_results(const TransitionResult& result);
    // The window as before its first run: no rows, nothing to copy, print or chart.
    void clear_results();
    RecruitModel chosen_model() const;
    bool stochastic() const;
    // The number in `edit`; nothing, after telling why and giving it the focus, otherwise.
    std::optional<long double> number_in(QLineEdit* edit);

    Session& session_;
    Prompter& prompter_;
    SystemClock clock_;  // seeds the random generator of each Proceed
    QString file_;
    QButtonGroup *f_change_, *apply_, *simulation_, *model_;
    QTableWidget* factors_ = nullptr;
    QLineEdit *a_ = nullptr, *b_ = nullptr, *variance_ = nullptr, *years_ = nullptr,
              *iterations_ = nullptr;
    QPushButton* proceed_ = nullptr;
    QVBoxLayout* results_layout_ = nullptr;
    ResultGrid* grid_ = nullptr;
    QLabel* notes_ = nullptr;
    bool running_ = false;  // a Proceed is running
};

}  // namespace qel
