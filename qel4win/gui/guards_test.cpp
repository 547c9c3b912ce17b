// Every command that reaches the computations, driven with settings that make them fail:
// each tells the failure in its box and the program goes on with its data set. And the
// last resort: an exception that escapes an event handler is caught by the application.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "dataset/messages.h"
#include "gui/application.h"
#include "gui/data_editor.h"
#include "gui/general_info_window.h"
#include "gui/main_window.h"
#include "gui/sensitivity_window.h"
#include "gui/transition_window.h"
#include "testing/main_window_harness.h"
#include "testing/modal_dialogs.h"
#include "testing/window_parts.h"

namespace qel {

using test::fixture;

namespace {

// Changes of the data set that make the computations fail.
void average_method_with_20_younger_ages(AssessmentData& d) {
    d.plus_method = kPlusAverage;
    d.younger_ages = 20;
}
void linf_below_the_last_class(AssessmentData& d) {
    d.Linf = 60;
}
void t0_above_the_first_age(AssessmentData& d) {
    d.t0 = 5;
}
void no_mature_class(AssessmentData& d) {
    for (int i = 0; i < d.num_classes; ++i) d.maturity.at(i) = 0;
}
// The catches of overflowing_catch reach the largest number in the Weight conversion.
void weight_conversion(AssessmentData& d) {
    d.convert_mode = kConvertWeight;
}

// Replaces the text of a field as typed.
void type_into(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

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

class GuardsTest : public QObject, test::MainWindowHarness {
    Q_OBJECT

    // The boxes of the application's last resort, closed as they open.
    test::MessageBoxes internal_errors{QMessageBox::Critical};
    // What reached the last resort: the failures its boxes told.
    QStringList last_resort() const {
        QStringList failures;
        for (const QString& detail : internal_errors.details)
            failures << detail.section(QStringLiteral("\n\n"), 0, 0);
        return failures;
    }

    void open_files(const QString& name) {
        QVERIFY(session->open_data_file(fixture(name + ".dat")).ok);
        QVERIFY(session->open_parameter_file(fixture(name + ".ini")).ok);
    }
    TransitionWindow* open_transition(RecruitModel model, bool stochastic) {
        auto* w = qobject_cast<TransitionWindow*>(window->open_transition());
        for (int k = 1; k < test::factor_grid(w)->rowCount(); ++k)
            test::factor_grid(w)->item(k, 1)->setText("1");
        test::model(w)->button(int(model))->click();
        if (stochastic) {
            test::simulation(w)->button(1)->click();
            test::variance_edit(w)->setText("0.5");
        }
        return w;
    }
    // A new data set typed in the data editor of File > New, whose interval puts the last
    // class beyond the range of numbers.
    DataEditor* type_new_data_set(const QString& interval) {
        prompter->kinds.push_back(FileKind::data);
        window->new_file();
        DataEditor* editor = test::data_editor(window.get());
        type_into(editor->field("Enum_classes"), "12");
        type_into(editor->field("Enum_gears"), "1");
        type_into(editor->field("Elo_limit"), "30");
        test::class_type(editor)->button(1)->click();
        test::plus_class(editor)->button(0)->click();
        type_into(editor->field("Eclass_int"), interval);
        return editor;
    }

  private slots:
    void init() {
        start({1100, 800});
        internal_errors.texts.clear();
        internal_errors.details.clear();
    }
    void cleanup() { stop(); }

    void everyCommandTellsAFailureOfTheComputationsAndGoesOn() {
        using Drive = std::function<void(GuardsTest&)>;
        struct Case {
            const char* command;
            const char* fixture;  // its data and parameter files
            bool run_first;       // a VPA run that succeeds before the change
            std::function<void(AssessmentData&)> change;
            Drive drive;
            const char* text;    // of the first box
            const char* detail;  // part of its detail
        };
        const Drive standard = [](GuardsTest& t) { t.window->run_standard_vpa(); };
        // After the failed run its results are not offered: the command that would show,
        // copy, print or chart them cannot be chosen.
        const auto after_failed_run = [standard](std::function<QAction*(MainWindow&)> action) {
            return [standard, action](GuardsTest& t) {
                standard(t);
                QVERIFY(!t.session->has_results());
                QVERIFY(!action(*t.window)->isEnabled());
            };
        };
        const char* out_of_range = "\"Catch/D\" of table \"Catch\" out of range";
        const Case cases[] = {
            {"Standard VPA", "hake", true, average_method_with_20_younger_ages, standard,
             kComputingErrors, "needs at least 24 classes"},
            {"Standard VPA", "overflowing_catch", false, weight_conversion, standard,
             kComputingErrors, out_of_range},
            {"Cohort Analysis", "overflowing_catch", false, weight_conversion,
             [](GuardsTest& t) { t.window->run_cohort_analysis(); }, kComputingErrors,
             "result out of range"},
            {"Cohort Analysis", "hake", true, linf_below_the_last_class,
             [](GuardsTest& t) { t.window->run_cohort_analysis(); }, kLinfTooSmallCohort, ""},
            {"VPA button", "hake_age", true, t0_above_the_first_age,
             [](GuardsTest& t) { t.window->vpa_button(); }, kT0LargerThanFirstAge, ""},
            {"Summary, Full Results", "overflowing_catch", false, weight_conversion,
             after_failed_run([](MainWindow& w) { return test::results_menu(&w)->menuAction(); }),
             kComputingErrors, out_of_range},
            {"Graph", "overflowing_catch", false, weight_conversion,
             after_failed_run([](MainWindow& w) { return test::action(&w, "tool_graph"); }),
             kComputingErrors, out_of_range},
            {"Copy, Print",
             nullptr,
             false,
             {},
             [](GuardsTest& t) {
                 // The results of an earlier data set stay with their window, which copies
                 // and prints them.
                 t.open_and_run("hake");
                 QWidget* full = t.window->open_full_results();
                 t.open_files("overflowing_catch");
                 t.session->modify(weight_conversion);
                 t.window->run_standard_vpa();
                 t.activate(full);
                 test::action(t.window.get(), "tool_copy")->trigger();
                 QVERIFY(QGuiApplication::clipboard()->text().contains("Lower Age"));
                 test::action(t.window.get(), "tool_print")->trigger();
                 QVERIFY(t.prompter->printed_text.contains("Lower Age"));
             },
             kComputingErrors,
             out_of_range},
            {"Yield per Recruit",
             "fixture_b",
             true,
             {},
             [](GuardsTest& t) {
                 t.prompter->ypr_options.push_back(YprOptions{});
                 QVERIFY(!t.window->open_yield_per_recruit());
             },
             kComputingErrors,
             "division by zero"},
            {"Transition", "hake_age", true, average_method_with_20_younger_ages,
             [](GuardsTest& t) { t.open_transition(RecruitModel::constant, false)->proceed(); },
             kComputingErrors, "needs at least 24 classes"},
            {"Transition, stochastic", "hake_age", true, t0_above_the_first_age,
             [](GuardsTest& t) { t.open_transition(RecruitModel::beverton_holt, true)->proceed(); },
             kComputingErrors, "logarithm of a non-positive number"},
            {"Parameters assistant", "hake_age", true, no_mature_class,
             [](GuardsTest& t) {
                 t.open_transition(RecruitModel::beverton_holt, false)->open_parameters_assistant();
             },
             kComputingErrors, "division by zero"},
            {"Sensitivity", "hake", true, average_method_with_20_younger_ages,
             [](GuardsTest& t) { QVERIFY(!t.window->open_sensitivity()); }, kComputingErrors,
             "needs at least 24 classes"},
            {"Sensitivity, Proceed",
             "hake",
             true,
             {},
             [](GuardsTest& t) {
                 auto* w = qobject_cast<SensitivityWindow*>(t.window->open_sensitivity());
                 QVERIFY(w);
                 t.session->modify(average_method_with_20_younger_ages);
                 w->proceed();
             },
             kComputingErrors,
             "needs at least 24 classes"},
            {"Size --> Age", "hake", false, average_method_with_20_younger_ages,
             [](GuardsTest& t) { t.window->convert_size_to_age(); }, kComputingErrors,
             "needs at least 24 classes"},
            {"Size --> Age", "hake", false, [](AssessmentData& d) { d.num_gears = 2; },
             [](GuardsTest& t) { t.window->convert_size_to_age(); }, kComputingErrors,
             "14 classes and 2 gears"},
            {"General information of the data editor",
             nullptr,
             false,
             {},
             [](GuardsTest& t) {
                 DataEditor* editor = t.type_new_data_set("1.1e4932");
                 test::general_info_button(editor)->click();
                 QCOMPARE(t.mdi_area()->subWindowList().size(), 1);  // the editor alone
             },
             kVectorIllDefined,
             "must lie between"},
        };
        for (const Case& c : cases) {
            const QString what = QString("%1 (%2)").arg(c.command, c.fixture ? c.fixture : "");
            stop();
            start({1100, 800});
            if (c.fixture) {
                open_files(c.fixture);
                if (c.run_first)
                    QVERIFY2(session->run_vpa(VpaMethod::standard).ok, qPrintable(what));
                if (c.change) session->modify(c.change);
            }
            c.drive(*this);
            QApplication::processEvents();
            QVERIFY2(!prompter->boxes.empty(), qPrintable(what));
            const auto& box = prompter->boxes.front();
            QVERIFY2(box.text == c.text, qPrintable(what + ": " + prompter->texts().join(" | ")));
            QVERIFY2(box.detail.contains(c.detail), qPrintable(what + ": " + box.detail));
            // The program goes on: nothing reached the last resort, and the main window runs
            // a VPA on another data set.
            QVERIFY2(last_resort().isEmpty(), qPrintable(what + ": " + last_resort().join(" | ")));
            QVERIFY(window->isVisible());
            open_files("fixture_c");
            session->modify([](AssessmentData& d) { d.convert_mode = kConvertNumber; });
            window->run_standard_vpa();
            QVERIFY2(session->has_results(), qPrintable(what));
        }
    }

    // A header typed with the General Information window open: the last class's lower
    // limit beyond the range of numbers is said so, and the window goes on following.
    void generalInformationOfALimitOutOfRange() {
        DataEditor* editor = type_new_data_set("9");
        auto* info = qobject_cast<GeneralInfoWindow*>(window->open_general_info());
        QVERIFY(info);
        QCOMPARE(info->field("Ehi_limit")->text(), QString("129.00"));
        type_into(editor->field("Eclass_int"), "1.1e4932");
        QCOMPARE(info->field("Ehi_limit")->text(), QString("out of range"));
        QCOMPARE(info->field("Eclass_int")->text(), QString("1.1E+4932"));
        type_into(editor->field("Eclass_int"), "2");
        QCOMPARE(info->field("Ehi_limit")->text(), QString("52.00"));
        QVERIFY(prompter->boxes.empty());
        QVERIFY(last_resort().isEmpty());
    }

    // An exception that escapes an event handler is caught by the application: it is told
    // once, after the handler, and the program goes on with what the windows hold. Each
    // one is written to standard error with the event it escaped from.
    void theApplicationCatchesWhatEscapesAnEventHandler() {
        DataEditor* editor = type_new_data_set("9");
        type_into(editor->field("ETitle"), "Typed before the fault");
        QWidget holder;
        holder.setObjectName("holder");
        FailingWidget failing;
        failing.setParent(&holder);
        failing.setObjectName("failing_widget");
        const auto expect_trace = [] {
            QTest::ignoreMessage(
                QtCriticalMsg,
                QRegularExpression(
                    QStringLiteral("^qel4win: internal error: a fault on purpose; it escaped "
                                   "from the handler of event %1 sent to QWidget "
                                   "\"failing_widget\" in QWidget \"holder\"$")
                        .arg(int(FailingWidget::failing_type()))));
        };
        for (int i = 0; i < 2; ++i) {
            expect_trace();
            QCoreApplication::postEvent(&failing, new QEvent(FailingWidget::failing_type()));
        }
        QTRY_COMPARE(last_resort(), QStringList{"a fault on purpose"});
        QCOMPARE(internal_errors.texts, QStringList{Application::failure_text()});
        QCOMPARE(failing.handled, 2);
        QCOMPARE(editor->field("ETitle")->text(), QString("Typed before the fault"));
        QCOMPARE(session->data().title, std::string("Typed before the fault"));
        QCOMPARE(test::data_editor(window.get()), editor);
        // Later faults are told again.
        QEvent fault(FailingWidget::failing_type());
        expect_trace();
        QApplication::sendEvent(&failing, &fault);
        QTRY_COMPARE(last_resort().size(), 2);
        type_into(editor->field("Enum_classes"), "3");
        QCOMPARE(session->data().num_classes, 3);
    }
};

}  // namespace qel

// The application of the program, so that its last resort is the one under test.
int main(int argc, char** argv) {
    qel::Application app(argc, argv);
    qel::GuardsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "guards_test.moc"
