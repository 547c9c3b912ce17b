#include "gui/run_progress_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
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

bool is_user_input(QEvent::Type type) {
    switch (type) {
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
            return false;
    }
}

// The window a widget belongs to; a popup (a menu, a list of choices) belongs to the
// window it pops up from.
const QWidget* owning_window(const QWidget* widget) {
    const QWidget* window = widget->window();
    while (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

}  // namespace

// Drops the user's input to the windows that were shown when it was made, but for the
// progress dialog; a window opened since, such as a message box, takes input as usual.
class RunProgressDialog::DroppedInput : public QObject {
  public:
    explicit DroppedInput(const QWidget* progress) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != progress && window->isVisible()) windows_.append(window);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DroppedInput() override { QCoreApplication::instance()->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!is_user_input(event->type()) || !blocks(receiver))
            return QObject::eventFilter(receiver, event);
        // Accepted, a shortcut's key is taken by no shortcut either.
        event->accept();
        return true;
    }

  private:
    bool blocks(const QObject* receiver) const {
        if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
            const QWidget* window = owning_window(widget);
            for (const QPointer<QWidget>& w : windows_)
                if (w == window) return true;
            return false;
        }
        // A shortcut goes to its action or to its QShortcut: blocked with the window it
        // belongs to.
        if (const auto* action = qobject_cast<const QAction*>(receiver)) {
            for (const QObject* o : action->associatedObjects())
                if (blocks(o)) return true;
            return false;
        }
        return receiver->parent() && blocks(receiver->parent());
    }

    QList<QPointer<QWidget>> windows_;
};

namespace {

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
    dropped_input_ = std::make_unique<DroppedInput>(dialog_.get());
    started_.start();
}

RunProgressDialog::~RunProgressDialog() {
    // What the user typed or clicked in the windows of the start while the run went on
    // waits to be taken, whether or not the dialog showed: it is taken now, and dropped.
    QCoreApplication::processEvents();
    dropped_input_.reset();
    dialog_->hide();
    if (shown_) QApplication::restoreOverrideCursor();
}

void RunProgressDialog::cancel() {
    // The dialog goes at once, the run at its next step.
    cancelled_ = true;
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

bool RunProgressDialog::cancelled() {
    // A Cancel given after the last step waits among the events.
    if (shown_ && !cancelled_) QCoreApplication::processEvents();
    return cancelled_;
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
