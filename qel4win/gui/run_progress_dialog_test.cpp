// The progress of a long run as the user meets it: what is typed or clicked in the windows
// open at its start waits while the run goes on and is dropped, whether its dialog showed
// or not and after a Cancel; a window opened meanwhile takes its input.
#include "gui/run_progress_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace qel {

namespace {

// A window open before the run, with a field and a check box.
struct Window {
    QWidget widget;
    QLineEdit* field = new QLineEdit;
    QCheckBox* box = new QCheckBox("check");

    Window() {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(field);
        layout->addWidget(box);
        widget.show();
    }

    // A key and a click as the window system queues them while the run keeps the events
    // of the windows waiting.
    void queue_input() const {
        QCoreApplication::postEvent(
            field, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        QCoreApplication::postEvent(
            field, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x"));
        // On its mark, at its left.
        const QPointF centre(6, box->height() / 2.0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                box,
                new QMouseEvent(type, centre, box->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    }
    bool untouched() const { return field->text().isEmpty() && !box->isChecked(); }
};

QProgressDialog* progress_dialog(const Window& w) {
    return w.widget.findChild<QProgressDialog*>("run progress");
}

}  // namespace

class RunProgressDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void inputToTheWindowsOfTheStartIsDropped_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("a run too short for its dialog") << false << false;
        QTest::newRow("a run with its dialog") << true << false;
        QTest::newRow("a run cancelled, while it ends") << true << true;
    }

    void inputToTheWindowsOfTheStartIsDropped() {
        QFETCH(bool, shown);
        QFETCH(bool, cancelled);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        {
            RunProgressDialog progress(&w.widget, "Running...");
            QVERIFY(progress.go_on(0, 10));
            if (shown) {
                progress.show_now();
                QVERIFY(progress_dialog(w)->isVisible());
            }
            if (cancelled) {
                QTest::keyClick(progress_dialog(w), Qt::Key_Escape);
                QVERIFY(!progress.go_on(5, 10));
            }
            w.queue_input();
            progress.go_on(10, 10);
        }
        QApplication::processEvents();
        QVERIFY2(w.untouched(), qPrintable("field: " + w.field->text()));
        // Once the run has ended, the same input is taken.
        w.queue_input();
        QApplication::processEvents();
        QCOMPARE(w.field->text(), QString("x"));
        QVERIFY(w.box->isChecked());
    }

    // A box that opens while a cancelled run ends takes its keys; the window of the start
    // still takes none.
    void aBoxOpenedWhileACancelledRunEndsTakesItsKeys() {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
        RunProgressDialog progress(&w.widget, "Running...");
        progress.show_now();
        QTest::keyClick(progress_dialog(w), Qt::Key_Escape);
        QVERIFY(!progress.go_on(1, 10));
        QMessageBox box(QMessageBox::Critical, "QELwin", "The run failed.", QMessageBox::Ok,
                        &w.widget);
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        // A box that takes no keys is closed after a while, and the test fails.
        QTimer::singleShot(5000, &box, [&box] { box.done(-1); });
        QCOMPARE(box.exec(), int(QMessageBox::Ok));
        QTest::keyClicks(w.field, "x");
        QVERIFY(w.untouched());
    }
};

}  // namespace qel

QTEST_MAIN(qel::RunProgressDialogTest)
#include "run_progress_dialog_test.moc"
