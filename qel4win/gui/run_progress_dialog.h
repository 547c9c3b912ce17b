// The progress of a long run (a transition, yield per recruit, a sensitivity analysis, a
// chart of many points) in a modal dialog with a Cancel button.
//
// The run tells it how far it got (RunProgress); once the run has gone on for a moment the
// dialog appears, and from then on the events of every window are taken between the steps
// of the run, so that the windows stay painted. Cancel, Escape or closing the dialog stops
// the run at its next step (it then ends with RunCancelled).
//
// What the user types or clicks, from the start of the run to its end, in the windows that
// were open at its start is not taken, and so not replayed once the run has ended: neither
// before the dialog shows, nor while it does (it is application modal), nor after Cancel
// while the run ends. A window opened meanwhile, such as a message box, takes input.
//
// Made for one run on the stack of the command that starts it; the dialog goes with it.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "analyses/run_progress.h"

class QAbstractButton;
class QProgressDialog;
class QWidget;

namespace qel {

class RunProgressDialog : public RunProgress {
  public:
    // `label` says what runs; the dialog, named "run progress", is centred over the window
    // of `parent`.
    RunProgressDialog(QWidget* parent, const QString& label);
    ~RunProgressDialog() override;
    RunProgressDialog(const RunProgressDialog&) = delete;
    RunProgressDialog& operator=(const RunProgressDialog&) = delete;

    bool go_on(std::int64_t done, std::int64_t total) override;

    // Shows the dialog now, for a run that is known to be long from its start.
    void show_now();
    // Whether the user cancelled the run, by a Cancel taken at a step or one given since.
    bool cancelled();

  private:
    void show_dialog();
    void cancel();

    std::unique_ptr<QProgressDialog> dialog_;
    class DroppedInput;
    std::unique_ptr<DroppedInput> dropped_input_;
    QElapsedTimer started_;  // the run
    QElapsedTimer events_;   // since the events were last taken
    bool shown_ = false;
    bool cancelled_ = false;
};

// A window's Proceed while its run goes on: `running` set and the button disabled, both
// put back when the run ends, however it ends. The window's Proceed does nothing while
// `running` is set, so a click queued during the run starts no second one.
class RunningProceed {
  public:
    RunningProceed(QAbstractButton* proceed, bool& running);
    ~RunningProceed();
    RunningProceed(const RunningProceed&) = delete;
    RunningProceed& operator=(const RunningProceed&) = delete;

  private:
    QAbstractButton* proceed_;
    bool& running_;
};

}  // namespace qel
