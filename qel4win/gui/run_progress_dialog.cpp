#include "gui/run_progress_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <limits>

namespace qel {

namespace {

// A run that ends sooner shows no dialog.
constexpr qint64 kShowAfterMs = 400;
// Between two turns of the event loop while the dialog is up: often enough for painting
// and for Cancel, seldom enough to cost nothing next to the run.
constexpr qint64 kEventsEveryMs = 40;
// Steps of the progress bar.
constexpr int kBarSteps = 1000;

// Takes the user's input to every window and drops it.
class DroppedInput : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

int bar_value(std::int64_t done, std::int64_t total) {
    if (total <= 0) return 0;
    const long double share = static_cast<long double>(done) / static_cast<long double>(total);
    return static_cast<int>(share * kBarSteps);
}

}  // namespace

RunProgressDialog::RunProgressDialog(QWidget* parent, const QString& label)
    : dialog_(
          std::make_unique<QProgressDialog>(label, QObject::tr("Cancel"), 0, kBarSteps, parent)) {
    dialog_->setObjectName("run progress");
    dialog_->setWindowTitle(QApplication::applicationDisplayName());
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    // The dialog is shown by go_on(), not by its own timer.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    dialog_->hide();
    // Cancel, Escape and closing the dialog all stop the run.
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancel(); });
    QObject::connect(dialog_.get(), &QDialog::rejected, [this] { cancel(); });
    started_.start();
}

RunProgressDialog::~RunProgressDialog() {
    if (!shown_) return;
    // Input that came while the dialog was up goes nowhere: it is taken while the dialog
    // still blocks the other windows, or, after a cancel, while it is dropped.
    if (dialog_->isVisible() || dropped_input_) QCoreApplication::processEvents();
    dialog_->hide();
    QApplication::restoreOverrideCursor();
}

void RunProgressDialog::cancel() {
    cancelled_ = true;
    // The dialog goes at once, the run at its next step: until then the windows are no
    // longer blocked, and what the user does in them is dropped.
    if (dropped_input_) return;
    dropped_input_ = std::make_unique<DroppedInput>();
    QCoreApplication::instance()->installEventFilter(dropped_input_.get());
}

void RunProgressDialog::show_dialog() {
    shown_ = true;
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    // Over the busy cursor of the run: the dialog's button can be pressed.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QCoreApplication::processEvents();
    events_.start();
}

void RunProgressDialog::show_now() {
    if (!shown_) show_dialog();
}

bool RunProgressDialog::go_on(std::int64_t done, std::int64_t total) {
    if (cancelled_) return false;
    if (!shown_) {
        if (started_.elapsed() < kShowAfterMs) return true;
        dialog_->setValue(bar_value(done, total));
        show_dialog();
        return !cancelled_;
    }
    if (events_.elapsed() >= kEventsEveryMs) {
        dialog_->setValue(bar_value(done, total));
        QCoreApplication::processEvents();
        events_.restart();
    }
    return !cancelled_;
}

RunningProceed::RunningProceed(QAbstractButton* proceed, bool& running)
    : proceed_(proceed), running_(running) {
    running_ = true;
    proceed_->setEnabled(false);
}

RunningProceed::~RunningProceed() {
    proceed_->setEnabled(true);
    running_ = false;
}

}  // namespace qel
