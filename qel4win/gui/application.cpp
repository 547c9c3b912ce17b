/*
 * Catches exceptions that escape event dispatch, treats that event as unhandled, and reports the
 * message later through a replaceable callback, by default an internal-error box over the active
 * window.
 */
#include "gui/application.h"

#include <QTimer>
#include <exception>

#include "gui/prompter.h"

namespace qel {

namespace {

void internal_error_box(const QString& detail) {
    WidgetPrompter(QApplication::activeWindow())
        .internal_error(Application::failure_text(), detail);
}

}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), report_(internal_error_box) {}

QString Application::failure_text() {
    return tr(
        "An internal error stopped the last action. The data set and the open windows "
        "are kept as they were, and the program goes on.");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_later(QString::fromUtf8(e.what()));
    } catch (...) {
        report_later(tr("an exception of unknown kind"));
    }
    return false;
}

void Application::set_failure_report(FailureReport report) {
    // An empty report restores the default box.
    report_ = report ? std::move(report) : internal_error_box;
}

void Application::report_later(const QString& detail) {
    // Only one report is queued or shown at a time; failures in the meantime are dropped.
    if (report_pending_) return;
    report_pending_ = true;
    // A zero timer runs the report from the event loop after the failing handler has unwound.
    QTimer::singleShot(0, this, [this, detail] {
        // Clears the pending flag even if the report throws.
        struct Told {
            bool& pending;
            ~Told() { pending = false; }
        } told{report_pending_};
        report_(detail);
    });
}

}  // namespace qel
