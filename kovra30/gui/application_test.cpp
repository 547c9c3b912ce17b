// The last resort of kovra30: an exception that escapes an event handler is caught by the
// application, told in an error box, and the program goes on with its windows as they were.
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "gui/kit/application.h"
#include "main_window.h"
#include "menu_ids.h"
#include "temp_dir.h"
#include "testing/gui/qt_paths.h"
#include "testing/gui/scripted_dialogs.h"

using namespace kovra;

namespace {

// A window of the tests only, whose event handler fails on the event of its own type.
class FailingWidget : public QWidget {
  public:
    static QEvent::Type failing_type() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    int handled = 0;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != failing_type()) return QWidget::event(e);
        ++handled;
        throw std::logic_error("a fault on purpose");
    }
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        start_dir_ = QDir::currentPath();
        qputenv("HOME", testing::qt_path(home_.path()).toLocal8Bit());
    }
    void cleanupTestCase() { QDir::setCurrent(start_dir_); }

    // Told once after the handler in an error box titled "Error", the text typed in the text
    // window kept, the program not ended and its commands still served.
    void anExceptionThatEscapesAnEventHandlerIsCaught() {
        // The boxes of the last resort, closed as they open.
        QStringList titles, texts;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                box->accept();
            }
        });
        closer.start(10);

        testing::ScriptedDialogs dialogs;
        std::vector<int> exits;
        MainWindow window{{dialogs, kit::local_now, [&exits](int s) { exits.push_back(s); }, ""}};
        window.start();
        QPlainTextEdit* text = window.findChild<TextOutputWindow*>()->editor();
        text->appendPlainText("typed before the fault");

        FailingWidget failing;
        failing.setObjectName("failing_widget");
        // Each one is written to standard error with the event it escaped from.
        const auto expect_trace = [] {
            QTest::ignoreMessage(
                QtCriticalMsg,
                QRegularExpression(
                    QStringLiteral("^kovra30: internal error: a fault on purpose; it escaped "
                                   "from the handler of event %1 sent to QWidget "
                                   "\"failing_widget\"$")
                        .arg(int(FailingWidget::failing_type()))));
        };
        for (int i = 0; i < 2; ++i) {
            expect_trace();
            QCoreApplication::postEvent(&failing, new QEvent(FailingWidget::failing_type()));
        }
        QTRY_COMPARE(texts, QStringList{kit::Application::failure_text("a fault on purpose")});
        QCOMPARE(titles, QStringList{"Error"});
        QCOMPARE(failing.handled, 2);
        QVERIFY(text->toPlainText().endsWith("typed before the fault"));
        QVERIFY(exits.empty());
        QVERIFY(window.isVisible());
        window.dispatch(menu_id::clear_text_window);
        QVERIFY(!window.findChild<TextOutputWindow*>()->editor()->toPlainText().contains("typed"));

        // A failure after the box was told is told again.
        QEvent fault(FailingWidget::failing_type());
        expect_trace();
        QApplication::sendEvent(&failing, &fault);
        QTRY_COMPARE(texts.size(), 2);
        QCOMPARE(failing.handled, 3);
        QVERIFY(exits.empty());
    }

  private:
    test_helpers::TempDir home_{"kovra-home"};
    QString start_dir_;
};

// The application of the program, so that its last resort is the one under test.
int main(int argc, char** argv) {
    kovra::kit::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
