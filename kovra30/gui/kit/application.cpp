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

// An object by its class and, where it has one, its name: taken before a handler runs,
// which may delete it.
struct ObjectName {
    const char* class_name;
    QString name;

    explicit ObjectName(const QObject* o)
        : class_name(o ? o->metaObject()->className() : nullptr),
          name(o ? o->objectName() : QString()) {}

    QString text() const {
        QString text = QString::fromLatin1(class_name);
        if (!name.isEmpty()) text += QStringLiteral(" \"%1\"").arg(name);
        return text;
    }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

QString Application::failure_text(const QString& detail) {
    return QStringLiteral("An internal error stopped the last action before its end:\n") + detail +
           QStringLiteral(
               "\n\nWhat it had changed until then stays changed, so the data set or the "
               "text window may be left incomplete. KOVRA goes on.");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    const ObjectName to(receiver);
    const ObjectName holder(receiver ? receiver->parent() : nullptr);
    QString detail;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("an exception of unknown kind");
    }
    // Every one of them, for a report of the fault; the user is told of the first.
    QString where = to.class_name ? to.text() : QStringLiteral("no receiver");
    if (holder.class_name) where += QStringLiteral(" in ") + holder.text();
    qCritical("kovra30: internal error: %s; it escaped from the handler of event %s sent to %s",
              qUtf8Printable(detail), qUtf8Printable(event_text(type)), qUtf8Printable(where));
    report_later(detail);
    return false;
}

void Application::report_later(const QString& detail) {
    if (report_pending_) return;
    report_pending_ = true;
    QTimer::singleShot(0, this, [this, detail] {
        struct Told {
            bool& pending;
            ~Told() { pending = false; }
        } told{report_pending_};
        error_box(detail);
    });
}

}  // namespace kovra::kit
