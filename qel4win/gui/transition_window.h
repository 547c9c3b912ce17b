// Transition: the stock projected year by year from the results of the last VPA run
// after a change in fishing mortality. The window holds its own settings (how F changes,
// in the first year or each year, from its factor cells or a transition file; the
// recruitment model with A, B and the variance; deterministic or stochastic; years and
// iterations) and, after each Proceed, its own result table, which Copy and Print act on
// and the graph assistant charts. Several transition windows can be open at once.
#pragma once

#include <QString>
#include <memory>

#include "random_generator.h"
#include "recruitment.h"
#include "result_window.h"
#include "transition.h"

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

    // The clock that seeds the random generator of each Proceed (the computer's by default).
    void set_clock(std::unique_ptr<Clock> clock);

    // The settings as the controls give them; nothing, after telling why, when an edit
    // does not hold a number.
    std::optional<TransitionSettings> settings();

    // The controls, by the names of their captions. The buttons of a group have the codes
    // of their choices as ids: FChange, ChangeYears, RecruitModel; simulation 0
    // deterministic, 1 stochastic.
    QButtonGroup* f_change() const { return f_change_; }
    QButtonGroup* apply() const { return apply_; }
    QButtonGroup* simulation() const { return simulation_; }
    QButtonGroup* model() const { return model_; }
    QTableWidget* factor_grid() const { return factors_; }
    QLineEdit* a_edit() const { return a_; }
    QLineEdit* b_edit() const { return b_; }
    QLineEdit* variance_edit() const { return variance_; }
    QLineEdit* years_edit() const { return years_; }
    QLineEdit* iterations_edit() const { return iterations_; }
    QPushButton* proceed_button() const { return proceed_; }
    // The grid of the last run; null before the first.
    ResultGrid* results_grid() const { return grid_; }
    QLabel* notes_label() const { return notes_; }
    const QString& transition_file() const { return file_; }

    // Commands of the buttons.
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
    void set_heading(int row, int column, const QString& text);
    // One row for each gear of the data set.
    void fit_factor_grid();
    void show_results(const TransitionResult& result);
    RecruitModel chosen_model() const;
    bool stochastic() const;
    // The number in `edit`; nothing, after telling why and giving it the focus, otherwise.
    std::optional<long double> number_in(QLineEdit* edit);

    Session& session_;
    Prompter& prompter_;
    std::unique_ptr<Clock> clock_;
    QString file_;
    QButtonGroup *f_change_, *apply_, *simulation_, *model_;
    QTableWidget* factors_ = nullptr;
    QLineEdit *a_ = nullptr, *b_ = nullptr, *variance_ = nullptr, *years_ = nullptr,
              *iterations_ = nullptr;
    QPushButton* proceed_ = nullptr;
    QVBoxLayout* results_layout_ = nullptr;
    ResultGrid* grid_ = nullptr;
    QLabel* notes_ = nullptr;
};

}  // namespace qel
