// Modal dialogs in the window tests: a test that makes a window open one (a file dialog, a
// message box, a progress dialog) says beforehand what to do with it, or has the boxes of a
// kind closed as they open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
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

// While it lives, every message box with `icon` that opens is closed at once, and its text
// and informative text kept: a box that tells why the program cannot do something (the
// help it cannot show, an internal error) does not wait for an answer in a test, and the
// test sees what it said.
class MessageBoxes : public QObject {
  public:
    QStringList texts;
    QStringList details;  // their informative texts

    explicit MessageBoxes(QMessageBox::Icon icon) : icon_(icon) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && box->icon() == icon_) {
            texts << box->text();
            details << box->informativeText();
            QMetaObject::invokeMethod(
                box,
                [box = QPointer<QMessageBox>(box)] {
                    if (box) box->done(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QMessageBox::Icon icon_;
};

}  // namespace qel::test
