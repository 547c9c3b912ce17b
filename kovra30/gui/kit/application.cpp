#include "gui/kit/application.h"

#include <QTimer>
#include <exception>

#include "gui/kit/dialogs.h"

namespace kovra::kit {

namespace {

void error_box(const QString& detail) {
    SystemDialogs().message_box(QApplication::activeWindow(),
                                {QStringLiteral("Error"), Application::failure_text(detail),
                                 Buttons::ok, Icon::stop, Answer::ok});
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv), report_(error_box) {}

QString Application::failure_text(const QString& detail) {
    return QStringLiteral("An internal error stopped the last action:\n") + detail +
           QStringLiteral(
               "\n\nThe data set and the text window are kept as they were, and "
               "KOVRA goes on.");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_later(QString::fromUtf8(e.what()));
    } catch (...) {
        report_later(QStringLiteral("an exception of unknown kind"));
    }
    return false;
}

void Application::set_failure_report(FailureReport report) {
    report_ = report ? std::move(report) : error_box;
}

void Application::report_later(const QString& detail) {
    if (report_pending_) return;
    report_pending_ = true;
    QTimer::singleShot(0, this, [this, detail] {
        struct Told {
            bool& pending;
            ~Told() { pending = false; }
        } told{report_pending_};
        report_(detail);
    });
}

}  // namespace kovra::kit
