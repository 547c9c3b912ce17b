// The data and parameter editors, driven as a user would with the keyboard and the mouse,
// over a session and a recording prompter.
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <limits>
#include <memory>
#include <stdexcept>

#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "gui/data_editor.h"
#include "gui/parameter_editor.h"
#include "session/number_text.h"
#include "session/session.h"
#include "testing/process_memory.h"
#include "testing/recording_prompter.h"
#include "testing/window_parts.h"

namespace qel {

using test::RecordingPrompter;

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(QEL_TEST_DATA_DIR "/") + name;
}

// Replaces the text of a field as typed.
void type_into(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// Types `text` into a cell and ends with `end` (Return commits, Escape cancels).
void type_into_cell(NumberGrid* grid, int row, int column, const QString& text,
                    Qt::Key end = Qt::Key_Return) {
    grid->setFocus();
    grid->setCurrentCell(row, column);
    grid->edit(grid->model()->index(row, column));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    QTest::qWait(10);
}

QStringList headings(const NumberGrid* grid, Qt::Orientation o) {
    QStringList out;
    const int count = o == Qt::Horizontal ? grid->columnCount() : grid->rowCount();
    for (int i = 0; i < count; ++i) out << grid->model()->headerData(i, o).toString();
    return out;
}

}  // namespace

class EditorsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> session;
    std::unique_ptr<RecordingPrompter> prompter;

    template <class Editor>
    std::unique_ptr<Editor> open_editor() {
        auto editor = std::make_unique<Editor>(*session, *prompter);
        editor->show();
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get())) qWarning("editor not active");
        return editor;
    }

    // A new data set's editor with its header typed.
    std::unique_ptr<DataEditor> new_data_editor(const QString& classes, const QString& gears,
                                                const QString& width, bool plus) {
        session->new_data_set();
        auto editor = open_editor<DataEditor>();
        type_into(editor->field("ETitle"), "Typed data");
        type_into(editor->field("Enum_classes"), classes);
        type_into(editor->field("Enum_gears"), gears);
        type_into(editor->field("Elo_limit"), "10");
        type_into(editor->field("Eclass_int"), width);
        test::plus_class(editor.get())->button(plus ? 1 : 0)->click();
        return editor;
    }

  private slots:
    void init() {
        session = std::make_unique<Session>();
        prompter = std::make_unique<RecordingPrompter>();
    }

    // A data set typed from scratch: the header makes the arrays when its page is left,
    // the cells go into the catch as they are typed, and the file written reads back.
    void newDataSetFromScratch() {
        auto editor = new_data_editor("3", "2", "2", false);
        QVERIFY(!test::read_only(editor.get()));
        QVERIFY(test::create_button(editor.get())->isEnabled());
        QVERIFY(!session->data().structure_exists);
        editor->pages()->setCurrentIndex(1);
        QCOMPARE(editor->pages()->currentIndex(), 1);
        QVERIFY(prompter->boxes.empty());
        const AssessmentData& d = session->data();
        QVERIFY(d.structure_exists);
        QCOMPARE(d.class_code, kSizeClasses);  // a new data set has size classes
        QCOMPARE(d.length_limit.at(3), 16.0);
        NumberGrid* grid = test::grid(editor.get());
        QCOMPARE(test::corner_text(grid), QString("Class"));
        QCOMPARE(headings(grid, Qt::Horizontal), (QStringList{"Gear 1", "Gear 2"}));
        QCOMPARE(headings(grid, Qt::Vertical), (QStringList{"1", "2", "3"}));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) QCOMPARE(grid->text(r, c), QString("0"));

        const double values[3][2] = {{1500, 200}, {820.5, 90}, {140, 12}};
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                type_into_cell(grid, r, c, locale.toString(values[r][c], 'g', 15));
            }
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) QCOMPARE(d.frequency.at(r, c), values[r][c]);
        QVERIFY(prompter->boxes.empty());

        // "Create data": the results of the last run are gone with the data they came from.
        session->modify([](AssessmentData& data) {
            data.Linf = 100, data.k = 0.5, data.a = 0.01, data.b = 3, data.Fterm = 0.5;
            data.gear_factor.fill(1);
        });
        QVERIFY(session->run_vpa(VpaMethod::standard).ok);
        QVERIFY(session->has_results());
        test::create_button(editor.get())->click();
        QVERIFY(!test::create_button(editor.get())->isEnabled());
        QVERIFY(!session->has_results());

        // Save data asks the main window to save; the file written reads back the same.
        QSignalSpy save(editor.get(), &DataEditor::save_requested);
        test::save_button(editor.get())->click();
        QCOMPARE(save.size(), 1);
        AssessmentData back;
        QVERIFY(parse_data_file(format_data_file(d), back).ok);
        QCOMPARE(back.title, std::string("Typed data"));
        QCOMPARE(back.num_classes, 3);
        QCOMPARE(back.lo_limit, 10.0L);
        QCOMPARE(back.class_int, 2.0L);
        QCOMPARE(back.plus_class, kNoPlusClass);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) QCOMPARE(back.frequency.at(r, c), values[r][c]);
    }

    // The largest data set, 10,000 classes by 1,000 gears, in the grid: read from a file or
    // typed, it shows at once, and its grid takes memory for the cells in view, not for
    // its ten million cells.
    void largestDataSetInTheGrid() {
        constexpr int kClasses = 10000, kGears = 1000;
        // The arrays that typing the header makes: the catch, the raised catch and F by gear.
        constexpr double kArrays = 3.0 * kClasses * kGears * sizeof(double);
        constexpr double kGridAtMost = 64e6;
        for (const bool typed : {false, true}) {
            init();
            std::unique_ptr<DataEditor> editor;
            double before = 0;
            if (typed) {
                editor =
                    new_data_editor(QString::number(kClasses), QString::number(kGears), "1", true);
                before = test::resident_bytes();
            } else {
                session->modify([](AssessmentData& d) {
                    d.title = "Largest";
                    d.num_classes = kClasses, d.num_gears = kGears, d.class_code = kSizeClasses;
                    d.plus_class = kWithPlusClass, d.lo_limit = 1, d.class_int = 0.01L;
                    create_data_structure(d);
                    for (int i = 0; i < kClasses; ++i)
                        for (int j = 0; j < kGears; ++j) d.frequency.at(i, j) = i + j / 1000.0;
                    d.data_loaded = true;
                });
                before = test::resident_bytes();
                editor = open_editor<DataEditor>();
            }
            editor->pages()->setCurrentIndex(1);
            QCOMPARE(editor->pages()->currentIndex(), 1);
            NumberGrid* grid = test::grid(editor.get());
            grid->setCurrentCell(kClasses - 1, kGears - 1);
            QApplication::processEvents();
            const double grown = test::resident_bytes() - before;
            QVERIFY2(grown < (typed ? kArrays : 0) + kGridAtMost,
                     qPrintable(QString("typed %1: grew by %2 MB").arg(typed).arg(grown / 1e6)));
            QCOMPARE(grid->rowCount(), kClasses);
            QCOMPARE(grid->columnCount(), kGears);
            QCOMPARE(grid->model()->headerData(kClasses - 1, Qt::Vertical).toString(),
                     QString("+"));
            QCOMPARE(grid->model()->headerData(kGears - 1, Qt::Horizontal).toString(),
                     QString("Gear 1000"));
            QCOMPARE(grid->text(kClasses - 1, kGears - 1),
                     editor_number_text(session->data().frequency.at(kClasses - 1, kGears - 1)));
            if (typed) {
                type_into_cell(grid, kClasses - 1, kGears - 1, "12.5");
                QVERIFY(editor->create_data());
                QCOMPARE(session->data().frequency.at(kClasses - 1, kGears - 1), 12.5);
                QCOMPARE(grid->text(kClasses - 1, kGears - 1), QString("12.5"));
            }
            QVERIFY(prompter->boxes.empty());
        }
    }

    void cellsTakeNumbersOnly() {
        auto editor = new_data_editor("2", "1", "5", true);
        editor->pages()->setCurrentIndex(1);
        NumberGrid* grid = test::grid(editor.get());
        QCOMPARE(headings(grid, Qt::Vertical), (QStringList{"1", "+"}));
        const Matrix& f = session->data().frequency;
        type_into_cell(grid, 0, 0, "-5");
        QCOMPARE(f.at(0, 0), -5.0);
        // A lone minus sign or an empty cell stores nothing: the cell keeps its value.
        type_into_cell(grid, 0, 0, "-");
        QCOMPARE(f.at(0, 0), -5.0);
        QCOMPARE(grid->text(0, 0), QString("-5"));
        type_into_cell(grid, 0, 0, "");
        QCOMPARE(grid->text(0, 0), QString("-5"));
        QVERIFY(prompter->boxes.empty());
        // No number: told, and the value before the edit stays, though a part of the
        // text typed was a number.
        type_into_cell(grid, 1, 0, "12x");
        QCOMPARE(f.at(1, 0), 0.0);
        QCOMPARE(grid->text(1, 0), QString("0"));
        QCOMPARE(prompter->texts(), QStringList{kEnterANumber});
        // A number beyond what a cell holds: told so, and the value before the edit stays.
        prompter->boxes.clear();
        type_into_cell(grid, 1, 0, "1e400");
        QCOMPARE(f.at(1, 0), 0.0);
        QCOMPARE(grid->text(1, 0), QString("0"));
        const QString largest =
            number_text(std::numeric_limits<double>::max(), general_format(7, 0));
        QCOMPARE(
            prompter->texts(),
            QStringList{QString("1e400 is out of range: a cell holds numbers between -%1 and %1.")
                            .arg(largest)});
        type_into_cell(grid, 1, 0, "-1.7976931348623157e308");
        QCOMPARE(f.at(1, 0), -std::numeric_limits<double>::max());
        type_into_cell(grid, 1, 0, "0");
        // Escape gives the value back too.
        type_into_cell(grid, 1, 0, "77", Qt::Key_Escape);
        QCOMPARE(f.at(1, 0), 0.0);
        QCOMPARE(grid->text(1, 0), QString("0"));
        // A long number is shown whole: its column widens to it.
        const QString digits = QLocale::system().toString(123.456789012345, 'g', 15);
        type_into_cell(grid, 0, 0, digits);
        QCOMPARE(grid->text(0, 0), digits);
        QVERIFY(grid->columnWidth(0) > grid->fontMetrics().horizontalAdvance(digits));
        // Thousands separators are no decimal mark: "1,5" is refused where "." is the mark.
        if (QLocale::system().decimalPoint() == QLatin1String(".")) {
            type_into_cell(grid, 1, 0, "1,5");
            QCOMPARE(f.at(1, 0), 0.0);
        }
    }

    // A cell or a field whose text is left as it was shown, opened for editing and closed,
    // or changed and changed back, keeps the value it held to its last digit, the largest
    // numbers too; a long number shows whole in its field.
    void valuesLeftAsShownKeepTheirDigits() {
        constexpr double kLargest = std::numeric_limits<double>::max();
        const double cells[] = {0.1 + 0.2, 1.0 / 3, kLargest, -kLargest, 7.123456789012345e-300};
        // Opens the editing of a cell; `touch` types a digit at its end and takes it back.
        const auto leave_as_shown = [](NumberGrid* grid, int row, int column, bool touch) {
            grid->setFocus();
            grid->setCurrentCell(row, column);
            grid->edit(grid->model()->index(row, column));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            if (touch) {
                QTest::keyClick(editor, Qt::Key_End);
                QTest::keyClick(editor, Qt::Key_5);
                QTest::keyClick(editor, Qt::Key_Backspace);
            }
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(10);
        };
        // The same for a field.
        const auto touch_field = [](QLineEdit* field) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_5);
            QTest::keyClick(field, Qt::Key_Backspace);
        };
        const auto shows_whole = [](QLineEdit* field) {
            QApplication::processEvents();
            const int text_width = field->fontMetrics().horizontalAdvance(field->text());
            return field->contentsRect().width() > text_width;
        };

        // The catch, and the header of a data set being typed.
        auto data = new_data_editor("2", "3", "2", false);
        data->pages()->setCurrentIndex(1);
        session->modify([&](AssessmentData& d) {
            for (int k = 0; k < 5; ++k) d.frequency.at(k / 3, k % 3) = cells[k];
        });
        NumberGrid* grid = test::grid(data.get());
        for (const bool touch : {false, true})
            for (int k = 0; k < 5; ++k) {
                leave_as_shown(grid, k / 3, k % 3, touch);
                QVERIFY(session->data().frequency.at(k / 3, k % 3) == cells[k]);
            }
        data->pages()->setCurrentIndex(0);
        const long double lower = -kLargest, width = 1.0L / 3;
        session->modify([&](AssessmentData& d) { d.lo_limit = lower, d.class_int = width; });
        for (const char* name : {"Elo_limit", "Eclass_int"}) touch_field(data->field(name));
        type_into(data->field("ETitle"), "Typed again");
        data->pages()->setCurrentIndex(1);
        QCOMPARE(data->pages()->currentIndex(), 1);
        QVERIFY(session->data().lo_limit == lower);
        QVERIFY(session->data().class_int == width);
        QVERIFY(shows_whole(data->field("Elo_limit")));
        QVERIFY2(prompter->boxes.empty(), qPrintable(prompter->texts().join("|")));
        data.reset();

        // The parameters: the fields, the gear values and the values by class.
        init();
        QVERIFY(session->open_data_file(fixture("fixture_a.dat")).ok);
        QVERIFY(session->open_parameter_file(fixture("fixture_a.ini")).ok);
        const long double fields[] = {-kLargest,    1.0L / 3,    -1.0L / 7, 2.0L / 3,
                                      1 + 1.0L / 3, 0.1L + 0.2L, kLargest};
        const char* const names[] = {"ELinf", "Ek", "Et0", "Ea", "Eb", "EFterm", "Ebiomassa_total"};
        session->modify([&](AssessmentData& d) {
            d.Linf = fields[0], d.k = fields[1], d.t0 = fields[2], d.a = fields[3];
            d.b = fields[4], d.Fterm = fields[5], d.total_catch = fields[6];
            d.gear_percent.at(0) = cells[0], d.gear_percent.at(1) = cells[2];
            for (int i = 0; i < 4; ++i) d.maturity.at(i) = cells[i], d.M.at(i) = cells[i + 1];
        });
        auto parameters = open_editor<ParameterEditor>();
        for (int f = 0; f < 7; ++f) {
            QLineEdit* field = parameters->field(names[f]);
            touch_field(field);
            QVERIFY2(shows_whole(field), names[f]);
        }
        const AssessmentData& d = session->data();
        const long double kept[] = {d.Linf, d.k, d.t0, d.a, d.b, d.Fterm, d.total_catch};
        for (int f = 0; f < 7; ++f) QVERIFY2(kept[f] == fields[f], names[f]);
        for (const bool touch : {false, true}) {
            for (int j = 0; j < 2; ++j)
                leave_as_shown(test::gear_grid(parameters.get()), j, 0, touch);
            for (int i = 0; i < 4; ++i)
                for (int column = 0; column < 2; ++column)
                    leave_as_shown(test::class_grid(parameters.get()), i, column, touch);
        }
        QVERIFY(d.gear_percent.at(0) == cells[0]);
        QVERIFY(d.gear_percent.at(1) == cells[2]);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(d.maturity.at(i) == cells[i]);
            QVERIFY(d.M.at(i) == cells[i + 1]);
        }
        QVERIFY2(prompter->boxes.empty(), qPrintable(prompter->texts().join("|")));
    }

    // The header must give at least one class and one gear and a width above 0; every
    // count and number must be one. (Counts below 0 or beyond their limits are refused as
    // they are typed: header_counts_test.)
    void headerChecksBeforeTheGrid() {
        struct Case {
            const char* classes;
            const char* gears;
            const char* width;
            const char* message;
            const char* field;  // that keeps the focus
        };
        const Case cases[] = {
            {"0", "2", "2", kVectorIllDefined, "Enum_classes"},
            {"3", "0", "2", kVectorIllDefined, "Enum_gears"},
            {"3", "2", "0", kVectorIllDefined, "Eclass_int"},
            {"3", "2", "-1", kVectorIllDefined, "Eclass_int"},
            {"3", "2", "1e308", kVectorIllDefined, "Eclass_int"},  // limits beyond a double
            {"", "2", "2", kEnterANumber, "Enum_classes"},
            {"3", "2.5", "2", kEnterANumber, "Enum_gears"},
            {"3", "2", "abc", kEnterANumber, "Eclass_int"},
        };
        for (const Case& c : cases) {
            auto editor = new_data_editor(c.classes, c.gears, c.width, false);
            prompter->boxes.clear();
            editor->pages()->setCurrentIndex(1);
            QApplication::processEvents();
            const QString what = QString("%1 %2 %3").arg(c.classes, c.gears, c.width);
            QVERIFY2(editor->pages()->currentIndex() == 0, qPrintable(what));
            QVERIFY2(!prompter->boxes.empty(), qPrintable(what));
            QCOMPARE(prompter->boxes.front().text, QString(c.message));
            QVERIFY2(prompter->boxes.size() == 1,
                     qPrintable(what + ": " + prompter->texts().join("|")));
            QCOMPARE(QApplication::focusWidget(), editor->field(c.field));
            QVERIFY2(!session->data().structure_exists, qPrintable(what));
        }
    }

    // Leaving a number field with something else in it: told, and the focus stays.
    void leavingAFieldWithNoNumber() {
        auto editor = new_data_editor("3", "2", "2", false);
        type_into(editor->field("Elo_limit"), "ten");
        QTest::keyClick(editor->field("Elo_limit"), Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(prompter->texts(), QStringList{kEnterANumber});
        QCOMPARE(QApplication::focusWidget(), editor->field("Elo_limit"));
        QCOMPARE(session->data().lo_limit, 10.0L);  // what was typed before stays
        type_into(editor->field("Elo_limit"), "12");
        QTest::keyClick(editor->field("Elo_limit"), Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(prompter->boxes.size(), size_t(1));
        QCOMPARE(session->data().lo_limit, 12.0L);
    }

    // Numbers of classes or gears changed after the grid was made: the arrays follow, and
    // the values typed so far that still have a place are kept.
    void changedCountsKeepTheValuesTyped() {
        auto editor = new_data_editor("2", "2", "2", false);
        editor->pages()->setCurrentIndex(1);
        type_into_cell(test::grid(editor.get()), 1, 1, "33");
        session->modify([](AssessmentData& d) { d.M[1] = 0.3; });
        editor->pages()->setCurrentIndex(0);
        type_into(editor->field("Enum_classes"), "4");
        editor->pages()->setCurrentIndex(1);
        const AssessmentData& d = session->data();
        QCOMPARE(d.frequency.rows(), 4);
        QCOMPARE(d.frequency.at(1, 1), 33.0);
        QCOMPARE(d.M[1], 0.3);
        QCOMPARE(test::grid(editor.get())->rowCount(), 4);
        QCOMPARE(test::grid(editor.get())->text(1, 1), QString("33"));
        QCOMPARE(test::grid(editor.get())->text(3, 1), QString("0"));
        QVERIFY(prompter->boxes.empty());
    }

    void dataFromAFileIsReadOnly() {
        QVERIFY(session->open_data_file(fixture("fixture_a.dat")).ok);
        auto editor = open_editor<DataEditor>();
        QVERIFY(test::read_only(editor.get()));
        QVERIFY(editor->field("Enum_classes")->isReadOnly());
        QVERIFY(!test::class_type(editor.get())->button(0)->isEnabled());
        QVERIFY(test::class_type(editor.get())->button(0)->isChecked());  // age classes
        QVERIFY(test::plus_class(editor.get())->button(1)->isChecked());
        QVERIFY(test::create_button(editor.get())->isHidden());
        QVERIFY(test::save_button(editor.get())->isHidden());
        QCOMPARE(editor->field("Elo_limit")->text(), QString("1"));
        NumberGrid* grid = test::grid(editor.get());
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(headings(grid, Qt::Vertical), (QStringList{"1", "2", "3", "+"}));
        QCOMPARE(grid->text(0, 0), QString("200"));
        QCOMPARE(grid->text(3, 1), QString("30"));
        editor->pages()->setCurrentIndex(1);
        QCOMPARE(editor->pages()->currentIndex(), 1);
        QSignalSpy info(editor.get(), &DataEditor::general_information_requested);
        test::general_info_button(editor.get())->click();
        QCOMPARE(info.size(), 1);
        // The editor follows the data set when something else changes it.
        session->modify([](AssessmentData& d) { d.frequency.at(0, 0) = 250; });
        QCOMPARE(grid->text(0, 0), QString("250"));
        // Shown whole, whatever its length.
        session->modify([](AssessmentData& d) { d.frequency.at(1, 1) = 7.12345678901234e-300; });
        const QString digits = editor_number_text(7.12345678901234e-300L);
        QCOMPARE(grid->text(1, 1), digits);
        QVERIFY(grid->columnWidth(1) > grid->fontMetrics().horizontalAdvance(digits));
    }

    void parameterEditorShowsTheConversionOfTheTotalCatch() {
        QVERIFY(session->open_data_file(fixture("fixture_a.dat")).ok);
        QVERIFY(session->open_parameter_file(fixture("fixture_a.ini")).ok);
        {
            auto editor = open_editor<ParameterEditor>();
            QCOMPARE(session->data().convert_mode, kConvertNumber);
            QVERIFY(test::conversion(editor.get())->button(kConvertNumber)->isChecked());
            QVERIFY(!editor->field("Ebiomassa_total")->isEnabled());
            QVERIFY(!test::total_catch_label(editor.get())->isEnabled());
            QVERIFY(editor->field("Ebiomassa_total")->text().isEmpty());
            QCOMPARE(headings(test::gear_grid(editor.get()), Qt::Horizontal),
                     QStringList{"Proportion"});
            QCOMPARE(test::corner_text(test::gear_grid(editor.get())), QString("Gear"));
            QCOMPARE(editor->field("ELinf")->text(), QString("100"));
            QCOMPARE(editor->field("Ea")->text(), QString("0.01"));
            QCOMPARE(headings(test::class_grid(editor.get()), Qt::Horizontal),
                     (QStringList{"Fec", "M"}));
            QCOMPARE(headings(test::class_grid(editor.get()), Qt::Vertical),
                     (QStringList{"1", "2", "3", "+"}));
            QCOMPARE(test::class_grid(editor.get())->text(1, 0), QString("0.5"));

            // Weight with no total catch: the heading follows the choice, the values
            // typed still go to the raising factors.
            test::conversion(editor.get())->button(kConvertWeight)->click();
            QCOMPARE(session->data().convert_mode, kConvertWeight);
            QCOMPARE(headings(test::gear_grid(editor.get()), Qt::Horizontal),
                     QStringList{"Percentage"});
            type_into_cell(test::gear_grid(editor.get()), 0, 0, "2");
            QCOMPARE(session->data().gear_factor[0], 2.0);
            // An emptied gear cell is 0.
            type_into_cell(test::gear_grid(editor.get()), 1, 0, "");
            QCOMPARE(session->data().gear_factor[1], 0.0);
            QCOMPARE(test::gear_grid(editor.get())->text(1, 0), QString("0"));

            // A total catch given: the grid shows the percentages, which take what is typed.
            session->modify([](AssessmentData& d) { d.gear_percent[1] = 40; });
            type_into(editor->field("Ebiomassa_total"), "1500");
            QCOMPARE(session->data().total_catch, 1500.0L);
            QCOMPARE(test::gear_grid(editor.get())->text(1, 0), QString("40"));
            type_into_cell(test::gear_grid(editor.get()), 0, 0, "60");
            QCOMPARE(session->data().gear_percent[0], 60.0);
            QCOMPARE(session->data().gear_factor[0], 2.0);
            QVERIFY(prompter->boxes.empty());
        }
        // Opened again with a total catch: Weight, the total shown.
        auto editor = open_editor<ParameterEditor>();
        QVERIFY(test::conversion(editor.get())->button(kConvertWeight)->isChecked());
        QVERIFY(editor->field("Ebiomassa_total")->isEnabled());
        QCOMPARE(editor->field("Ebiomassa_total")->text(), QString("1500"));
        QCOMPARE(test::gear_grid(editor.get())->text(0, 0), QString("60"));
    }

    void parameterEditsGoIntoTheDataSet() {
        QVERIFY(session->open_data_file(fixture("fixture_a.dat")).ok);
        QVERIFY(session->open_parameter_file(fixture("fixture_a.ini")).ok);
        auto editor = open_editor<ParameterEditor>();
        QSignalSpy modified(editor.get(), &ParameterEditor::modified);
        // A lone minus sign keeps t0 but says it was modified; "-1" sets it.
        type_into(editor->field("Et0"), "-");
        QCOMPARE(session->data().t0, 0.0L);
        QCOMPARE(modified.size(), 1);
        QTest::keyClicks(editor->field("Et0"), "1");
        QCOMPARE(session->data().t0, -1.0L);
        type_into(editor->field("Ek"), "0.25");
        QCOMPARE(session->data().k, 0.25L);
        QVERIFY(modified.size() >= 3);
        // No number: nothing stored; leaving the field tells the user and keeps the focus.
        type_into(editor->field("ELinf"), "12q");
        QCOMPARE(session->data().Linf, 12.0L);
        QTest::keyClick(editor->field("ELinf"), Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(prompter->texts(), QStringList{kEnterANumber});
        QCOMPARE(QApplication::focusWidget(), editor->field("ELinf"));
        // Maturity and M by class.
        type_into_cell(test::class_grid(editor.get()), 2, 0, "0.75");
        type_into_cell(test::class_grid(editor.get()), 3, 1, "0.2");
        QCOMPARE(session->data().maturity[2], 0.75);
        QCOMPARE(session->data().M[3], 0.2);
        type_into_cell(test::class_grid(editor.get()), 3, 1, "");
        QCOMPARE(session->data().M[3], 0.2);
        QCOMPARE(test::class_grid(editor.get())->text(3, 1), QString("0.2"));
        // The editor follows the data set.
        session->modify([](AssessmentData& d) { d.b = 2.9L; });
        QCOMPARE(editor->field("Eb")->text(), QString("2.9"));
    }

    // A change by an editor that fails on its way through the session leaves the editor
    // following the data set.
    void editorsFollowTheDataSetAfterAFailedChange() {
        QVERIFY(session->open_data_file(fixture("fixture_a.dat")).ok);
        QVERIFY(session->open_parameter_file(fixture("fixture_a.ini")).ok);
        auto data = open_editor<DataEditor>();
        auto parameters = open_editor<ParameterEditor>();
        bool fail = true;
        connect(session.get(), &Session::data_changed, this, [&fail] {
            if (fail) throw std::runtime_error("a receiver that fails");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 emit test::conversion(parameters.get())->idClicked(1));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 emit test::class_type(data.get())->idClicked(1));
        fail = false;
        session->modify([](AssessmentData& d) {
            d.b = 2.9L;
            d.frequency.at(0, 0) = 250;
        });
        QCOMPARE(parameters->field("Eb")->text(), QString("2.9"));
        QCOMPARE(test::grid(data.get())->text(0, 0), QString("250"));
    }

    // Parameters with no data file: the numbers of gears and then of classes are asked
    // for, and the arrays made; with a data file read nothing is asked.
    void parametersBeforeAnyData() {
        prompter->counts = {3};  // gears; the classes keep their default of 10
        auto editor = open_editor<ParameterEditor>();
        QCOMPARE(prompter->count_prompts, (QStringList{kAskGears, kAskClasses}));
        // What each prompt tells of a count it refuses: the rule of the data editor's header.
        QCOMPARE(prompter->count_rules,
                 (QStringList{"The number of fishing gears must be a whole number from 1 to 1000.",
                              "The number of classes must be a whole number from 1 to 10000."}));
        const AssessmentData& d = session->data();
        QCOMPARE(d.num_gears, 3);
        QCOMPARE(d.num_classes, 10);
        QVERIFY(d.structure_exists);
        QCOMPARE(test::class_grid(editor.get())->rowCount(), 10);
        QCOMPARE(test::gear_grid(editor.get())->rowCount(), 3);
        QVERIFY(prompter->boxes.empty());

        init();
        QVERIFY(session->open_data_file(fixture("fixture_c.dat")).ok);
        auto loaded = open_editor<ParameterEditor>();
        QVERIFY(prompter->count_prompts.isEmpty());
        QCOMPARE(test::class_grid(loaded.get())->rowCount(), session->data().num_classes);
        // File > New > Data clears the data set under the open editor: its grids empty,
        // with no box about a data structure the user is about to create.
        QVERIFY(session->new_data_set().ok);
        QCOMPARE(test::class_grid(loaded.get())->rowCount(), 0);
        QVERIFY(prompter->boxes.empty());
    }
};

}  // namespace qel

QTEST_MAIN(qel::EditorsTest)
#include "editors_test.moc"
