// Modal dialogs in the window tests: a test that makes a window open one (a file dialog, a
// message box, a progress dialog) says beforehand what to do with it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace qel::test {

// Runs `handle` on the next modal dialog that opens.
inline void on_next_dialog(std::function<void(QDialog*)> handle) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        handle(dialog);
    });
    timer->start(10);
}

}  // namespace qel::test
