// "Sensitivity": how the per-recruit results respond when the input parameters change by
// a proportion. The panel at the top chooses the parameters, the mode (each parameter
// alone, or every combination of the chosen ones) and the factor; Proceed runs the
// analysis on the session's data set, which ends as it was, and its lines replace the
// result text below. Copy and Print act on that text.
#pragma once

#include "analyses/sensitivity.h"
#include "gui/result_window.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qel {

class Prompter;
class Session;

// Proceed without the results of a VPA run of the data set the window was opened for.
inline constexpr const char* kSensitivityDataSetChanged =
    "The data set has changed since this window was opened, or has no VPA results: run a "
    "VPA and open the Sensitivity window again";

class SensitivityWindow : public ResultWindow {
    Q_OBJECT
  public:
    // Works on `session` and asks and tells through `prompter`; both outlive the window.
    SensitivityWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // The analysis of the Proceed button, with the progress of a long run, which the user
    // can cancel; a cancelled run leaves the window and the data set as they were.
    void proceed();

    // The parameters are listed in "parameters", the mode is "RGAnal_mode", the factor
    // "Eprct" and the result text "result_text".

    QSize sizeHint() const override;
    // After a run; the heading alone is no result.
    bool shows_results() const override { return has_run_; }

  private:
    void mode_chosen(int mode);
    // Shows the tables' text copy as the result text.
    void show_tables(ResultTables tables);
    SensitivityOptions chosen_options(long double factor) const;

    Session& session_;
    Prompter& prompter_;
    int num_gears_;
    QListWidget* list_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QLineEdit* factor_ = nullptr;
    QPushButton* proceed_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    bool has_run_ = false;
    bool running_ = false;  // a Proceed is running
};

}  // namespace qel
