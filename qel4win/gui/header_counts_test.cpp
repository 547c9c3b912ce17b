// The numbers of classes and gears typed in the data editor's header, with every window
// that follows the data set open: a count beyond its limit, or below 0, is refused where
// it is typed; the windows lay out rows for the arrays the data set has, whatever the
// header says until Create data makes them anew.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "dataset/messages.h"
#include "gui/data_editor.h"
#include "gui/parameter_editor.h"
#include "gui/prompter.h"
#include "gui/transition_window.h"
#include "testing/main_window_harness.h"
#include "testing/modal_dialogs.h"
#include "testing/window_parts.h"

namespace qel {

namespace {

const QString kClasses = "The number of classes must be a whole number from 1 to 10000.";
const QString kGears = "The number of fishing gears must be a whole number from 1 to 1000.";

// Replaces the text of a field, typed key by key or pasted at once.
void type_into(QLineEdit* field, const QString& text, bool paste = false) {
    field->setFocus();
    field->selectAll();
    if (!paste) {
        QTest::keyClicks(field, text);
        return;
    }
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class HeaderCountsTest : public QObject, test::MainWindowHarness {
    Q_OBJECT

    DataEditor* data = nullptr;
    ParameterEditor* parameters = nullptr;
    TransitionWindow* transition = nullptr;

    // hake_age after a VPA with every window that follows the data set open, then a new data
    // set typed in File > New > Data as a user does: 12 size classes, 1 gear, Create data.
    void open_every_window_over_a_typed_data_set() {
        open_and_run("hake_age");
        transition = qobject_cast<TransitionWindow*>(window->open_transition());
        QVERIFY(transition);
        QVERIFY(window->open_summary());
        QWidget* full = window->open_full_results();
        QVERIFY(full);
        YprOptions points;
        points.point_count = 10;
        prompter->ypr_options.push_back(points);
        QVERIFY(window->open_yield_per_recruit());
        QVERIFY(window->open_sensitivity());
        QVERIFY(window->open_general_info());
        activate(full);
        QVERIFY(window->graph_active());
        prompter->kinds = {FileKind::parameters, FileKind::data};
        window->new_file();
        parameters = test::parameter_editor(window.get());
        window->new_file();
        data = test::data_editor(window.get());
        QVERIFY(parameters && data);
        type_into(data->field("ETitle"), "t");
        type_into(data->field("Enum_classes"), "12");
        type_into(data->field("Enum_gears"), "1");
        type_into(data->field("Elo_limit"), "30");
        type_into(data->field("Eclass_int"), "9");
        test::class_type(data)->button(1)->click();
        test::plus_class(data)->button(0)->click();
        QVERIFY(data->create_data());
        QCOMPARE(session->data().frequency.rows(), 12);
        prompter->boxes.clear();
    }

  private slots:
    void init() { start({1100, 800}); }
    void cleanup() { stop(); }

    void countsTypedInTheHeader() {
        open_every_window_over_a_typed_data_set();
        struct Case {
            const char* field;  // "classes" or "gears"
            const char* typed;
            bool paste;
            bool create;                // Create data after typing
            QStringList limits;         // the limit messages told, in order
            const char* shown;          // what the field reads after typing
            int classes, gears;         // what the data set holds
            int class_rows, gear_rows;  // the rows of the grids that follow the data set
        };
        const Case cases[] = {
            {"gears", "2000000000", true, false, {kGears}, "1", 12, 1, 12, 1},
            {"gears", "99999999999999999999", true, false, {kGears}, "1", 12, 1, 12, 1},
            {"gears", "1001", true, false, {kGears}, "1", 12, 1, 12, 1},
            {"gears", "20000", true, false, {kGears}, "1", 12, 1, 12, 1},
            {"classes", "9999999999", true, false, {kClasses}, "12", 12, 1, 12, 1},
            // the 6th and the 7th key go beyond 10000
            {"classes", "1000000", false, false, {kClasses, kClasses}, "10000", 10000, 1, 12, 1},
            {"classes", "-3", false, false, {kClasses}, "-", 10000, 1, 12, 1},
            {"gears", "-2147483648", true, false, {kGears}, "1", 10000, 1, 12, 1},
            // typed again without Create data: the arrays keep their numbers
            {"classes", "20", false, false, {}, "20", 20, 1, 12, 1},
            {"gears", "5", false, false, {}, "5", 20, 5, 12, 1},
            // Create data makes the arrays for the header
            {"gears", "5", false, true, {}, "5", 20, 5, 20, 5},
            {"gears", "2", false, false, {}, "2", 20, 2, 20, 2},
            {"classes", "3", false, false, {}, "3", 3, 2, 3, 2},
            {"gears", "1000", false, true, {}, "1000", 3, 1000, 3, 1000},
            {"gears", "2", false, false, {}, "2", 3, 2, 3, 2},
            {"classes", "10000", false, true, {}, "10000", 10000, 2, 10000, 2},
            {"gears", "0", false, false, {}, "0", 10000, 0, 10000, 0},
        };
        for (const Case& c : cases) {
            const QString what = QString("%1 %2").arg(c.field, c.typed);
            QLineEdit* field =
                data->field(c.field == QLatin1String("gears") ? "Enum_gears" : "Enum_classes");
            type_into(field, c.typed, c.paste);
            QApplication::processEvents();
            if (c.create) QVERIFY2(data->create_data(), qPrintable(what));
            QStringList told;
            for (const auto& box : prompter->boxes) {
                QVERIFY2(box.kind == "error" && box.text == kVectorIllDefined,
                         qPrintable(what + ": " + box.kind + " " + box.text + " " + box.detail));
                told << box.detail;
            }
            prompter->boxes.clear();
            QCOMPARE(told, c.limits);
            QCOMPARE(field->text(), QString(c.shown));
            const AssessmentData& d = session->data();
            QVERIFY2(
                d.num_classes == c.classes && d.num_gears == c.gears,
                qPrintable(what +
                           QString(": %1 classes %2 gears").arg(d.num_classes).arg(d.num_gears)));
            QCOMPARE(test::class_grid(parameters)->rowCount(), c.class_rows);
            QCOMPARE(test::gear_grid(parameters)->rowCount(), c.gear_rows);
            QCOMPARE(test::factor_grid(transition)->rowCount(), c.gear_rows + 1);
            // The data editor's grid, laid out anew when the header is stored, has no cell
            // beyond the arrays either.
            QVERIFY(test::grid(data)->rowCount() <= d.frequency.rows());
            QVERIFY(test::grid(data)->columnCount() <= d.gear_factor.size());
            // The cells laid out take what is typed in them.
            if (c.gear_rows > 0) {
                NumberGrid* gears = test::gear_grid(parameters);
                const int last = gears->rowCount() - 1;
                gears->setFocus();
                gears->setCurrentCell(last, 0);
                gears->edit(gears->model()->index(last, 0));
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, "7");
                QTest::keyClick(editor, Qt::Key_Return);
                QCOMPARE(session->data().gear_factor.at(last), 7.0);
            }
            QVERIFY2(prompter->boxes.empty(),
                     qPrintable(what + ": " + prompter->texts().join("|")));
        }
    }

    // The prompts for the counts of parameters edited without a data set keep the text as
    // it is typed; OK with a text that is no count in range tells the rule and leaves the
    // prompt open, the text selected to be typed over; Cancel gives the default.
    void countPromptKeepsWhatIsTyped() {
        WidgetPrompter prompts(window.get());
        struct Case {
            const char* prompt;
            const char* typed;
        };
        const Case cases[] = {
            {kAskClasses, "99999999"}, {kAskGears, "-5"},      {kAskGears, "0"},
            {kAskGears, "1001"},       {kAskClasses, "10001"}, {kAskClasses, "2.5"},
            {kAskClasses, "ten"},      {kAskGears, ""},        {kAskGears, "99999999999"},
        };
        for (const Case& c : cases) {
            const bool classes = QString(c.prompt) == kAskClasses;
            const QString rule = classes ? kClasses : kGears;
            test::MessageBoxes errors(QMessageBox::Critical);
            QString title, label, shown, selected;
            bool open = false, focused = false;
            test::on_next_dialog([&](QDialog* d) {
                auto* field = d->findChild<QLineEdit*>();
                QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                title = d->windowTitle();
                label = d->findChild<QLabel*>()->text();
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Delete);
                QTest::keyClicks(field, c.typed);
                shown = field->text();
                ok->click();
                open = d->isVisible();
                selected = field->selectedText();
                focused = d->focusWidget() == field;
                QTest::keyClicks(field, "7");
                ok->click();
            });
            const int count = prompts.ask_count(c.prompt, classes ? 10 : 2,
                                                classes ? kMaxClasses : kMaxGears, rule);
            const QString what = QString("\"%1\"").arg(c.typed);
            QCOMPARE(title, QString("QEL"));
            QCOMPARE(label, QString(c.prompt));
            QCOMPARE(shown, QString(c.typed));
            QCOMPARE(errors.texts, QStringList{rule});
            QVERIFY2(open && focused, qPrintable(what));
            QCOMPARE(selected, QString(c.typed));
            QCOMPARE(count, 7);
        }

        // Counts in range are taken, blanks around them allowed; Cancel gives the default
        // whatever was typed.
        const std::pair<QString, int> taken[] = {{"1", 1}, {" 12 ", 12}, {"1000", 1000}};
        for (const auto& [typed, expected] : taken) {
            test::MessageBoxes errors(QMessageBox::Critical);
            test::on_next_dialog([typed](QDialog* d) {
                auto* field = d->findChild<QLineEdit*>();
                field->selectAll();
                QTest::keyClicks(field, typed);
                QTest::keyClick(field, Qt::Key_Return);
            });
            QCOMPARE(prompts.ask_count(kAskGears, 2, kMaxGears, kGears), expected);
            QVERIFY(errors.texts.isEmpty());
        }
        for (const QString typed : {"5", "-5"}) {
            test::on_next_dialog([typed](QDialog* d) {
                auto* field = d->findChild<QLineEdit*>();
                QCOMPARE(field->text(), QString("2"));
                field->selectAll();
                QTest::keyClicks(field, typed);
                d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            });
            QCOMPARE(prompts.ask_count(kAskGears, 2, kMaxGears, kGears), 2);
        }
    }

    // An edit of a cell with no array behind it (the grid not yet laid out anew) is
    // refused, saying why, and the editor goes on following the data set.
    void anEditBeyondTheArraysIsRefused() {
        open_every_window_over_a_typed_data_set();
        type_into(data->field("Enum_gears"), "5");
        NumberGrid* gears = test::gear_grid(parameters);
        emit gears->edit_started(3, 0);
        emit gears->text_typed(3, 0, "7");
        emit gears->edit_finished(3, 0, "7");
        QApplication::processEvents();
        QCOMPARE(prompter->texts(),
                 QStringList{"The value typed has no place in the data set, whose arrays hold 12 "
                             "classes and 1 gear: it was not kept."});
        QCOMPARE(session->data().gear_factor.size(), 1);
        session->modify([](AssessmentData& d) { d.b = 2.9L; });
        QCOMPARE(parameters->field("Eb")->text(), QString("2.9"));
    }
};

}  // namespace qel

QTEST_MAIN(qel::HeaderCountsTest)
#include "header_counts_test.moc"
