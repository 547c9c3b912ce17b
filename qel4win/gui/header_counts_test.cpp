// The numbers of classes and gears typed in the data editor's header, with every window
// that follows the data set open: a count beyond its limit, or below 0, is refused where
// it is typed; the windows lay out rows for the arrays the data set has, whatever the
// header says until Create data makes them anew.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "dataset/messages.h"
#include "gui/data_editor.h"
#include "gui/parameter_editor.h"
#include "gui/transition_window.h"
#include "testing/main_window_harness.h"
#include "testing/window_parts.h"

namespace qel {

namespace {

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
        parameters = window->parameter_editor();
        window->new_file();
        data = window->data_editor();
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
