// Where the help window opens: inside the screen of the window it is asked from, whatever
// the size of that screen, on a screen of 1400 x 1000 and on one of 800 x 600, smaller than
// the help window's own size.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include "gui/help_viewer.h"
#include "testing/modal_dialogs.h"
#include "testing/window_parts.h"

namespace qel {

class HelpPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        HelpViewer::set_collection_file(QStringLiteral(QEL_HELP_COLLECTION));
    }
    // The help could be shown each time.
    void cleanup() { QCOMPARE(problems_.texts, QStringList()); }

    void opensInsideTheScreenOfTheWindowAskingForIt() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        struct Case {
            const char* what;
            int screen;
            QRect asker;  // from the top left of the screen
            bool modal;   // a dialog waiting for its answer, as an error box does
        };
        const Case cases[] = {
            {"a window at the bottom right of the large screen", 0, {900, 700, 480, 280}, false},
            {"a box near the bottom of the large screen", 0, {500, 850, 400, 140}, true},
            {"a window on the small screen", 1, {100, 100, 600, 400}, false},
            {"a box at the bottom of the small screen", 1, {300, 480, 400, 110}, true},
        };
        for (const Case& c : cases) {
            const QRect room = screens[c.screen]->availableGeometry();
            QDialog asker;
            asker.setModal(c.modal);
            asker.setGeometry(c.asker.translated(room.topLeft()));
            asker.show();
            asker.activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(&asker), c.what);
            QVERIFY2(HelpViewer::show_contents(), c.what);
            HelpViewer* help = test::help_window();
            QVERIFY2(QTest::qWaitForWindowExposed(help), c.what);
            const QRect frame = help->frameGeometry();
            QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                                          .arg(QLatin1String(c.what))
                                                          .arg(frame.x())
                                                          .arg(frame.y())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
            // At its own size of 900 x 650, where the screen has room for it.
            const QSize border = frame.size() - help->size();
            QCOMPARE(frame.size(), (QSize(900, 650) + border).boundedTo(room.size()));
            help->close();
        }
    }

    // Opened again, it stands where the user left it, as long as that is on the screen.
    void opensAgainWhereItWasLeft() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget asker;
        asker.setGeometry(room.left() + 100, room.top() + 100, 400, 300);
        asker.show();
        asker.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&asker));
        QVERIFY(HelpViewer::show_contents());
        HelpViewer* help = test::help_window();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        const QRect left_at(room.topLeft() + QPoint(20, 30), QSize(700, 500));
        help->setGeometry(left_at);
        help->close();
        asker.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&asker));
        QVERIFY(HelpViewer::show_contents());
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->geometry(), left_at);
        help->close();
    }

  private:
    test::MessageBoxes problems_{QMessageBox::Warning};
};

}  // namespace qel

// The offscreen platform's screen is 800 x 800: the tests give it two of their own.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" TEST_DATA_DIR "/screens-1400x1000-800x600.json");
    QApplication app(argc, argv);
    qel::HelpPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_placement_test.moc"
