// The progress of long work done in an event handler, such as a long print.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QProgressDialog;
class QWidget;

namespace kovra::kit {

// A modal dialog (object name "progress") with a label, a bar and Cancel, shown once
// the work looks like taking more than half a second. While the work tells its steps the
// windows repaint; until the dialog shows, the user's input waits, and once it shows only
// its Cancel takes input.
class ProgressDialog {
  public:
    ProgressDialog(QWidget* parent, const QString& title, const QString& label);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    // The steps the whole work takes; it may grow as the work learns more about itself.
    void set_steps(qint64 steps);
    // `done` more steps done; false once the user has cancelled.
    bool step(qint64 done = 1);
    bool cancelled() const;

  private:
    std::unique_ptr<QProgressDialog> dialog_;
    qint64 steps_ = 1;
    qint64 done_ = 0;
};

}  // namespace kovra::kit
