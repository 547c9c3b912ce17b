#include "gui/kit/application.h"

#include <QMetaEnum>
#include <QTimer>
#include <QtGlobal>
#include <exception>

#include "gui/kit/dialogs.h"

namespace kovra::kit {

namespace {

void error_box(const QString& detail) {
    SystemDialogs().message_box(QApplication::activeWindow(),
                                {QStringLiteral("Error"), Application::failure_text(detail),
                                 Buttons::ok, Icon::stop, Answer::ok});
}

// The event by its name where it is one of Qt's own, and its number.
QString event_text(QEvent::Type type) {
    const char* name =
        type < QEvent::User ? QMetaEnum::fromType<QEvent::Type>().valueToKey(type) : nullptr;
    const QString number = QString::number(int(type));
    return name ? QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name), number) : number;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv), report_(error_box) {}

QString Application::failure_text(const QString& detail) {
    return QStringLiteral("An internal error stopped the last action before its end:\n") + detail +
           QStringLiteral(
               "\n\nWhat it had changed until then stays changed, so the data set or the "
               "text window may be left incomplete. KOVRA goes on.");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Taken before the handler runs, which may delete the receiver before it fails.
    const QEvent::Type type = event->type();
    const char* class_name = receiver ? receiver->metaObject()->className() : "no receiver";
    const QString object_name = receiver ? receiver->objectName() : QString();
    QString detail;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("an exception of unknown kind");
    }
    // Every one of them, for a report of the fault; the user is told of the first.
    qCritical(
        "kovra30: internal error: %s; it escaped from the handler of event %s sent to "
        "%s \"%s\"",
        qUtf8Printable(detail), qUtf8Printable(event_text(type)), class_name,
        qUtf8Printable(object_name));
    report_later(detail);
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
