// The transition window, its two assistants and the graph assistant, driven headless as
// a user would through the main window.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include "analyses/stock_recruitment_assistants.h"
#include "analyses/yield_per_recruit.h"
#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "gui/full_results_window.h"
#include "gui/general_info_window.h"
#include "gui/graph_assistant.h"
#include "gui/main_window.h"
#include "gui/prompter.h"
#include "gui/recruitment_assistants.h"
#include "gui/result_grid.h"
#include "gui/sensitivity_window.h"
#include "gui/series_chart.h"
#include "gui/transition_window.h"
#include "session/number_text.h"
#include "tables/axis_scale.h"
#include "temp_dir.h"
#include "testing/drawn_texts.h"
#include "testing/fixtures.h"
#include "testing/main_window_harness.h"
#include "testing/modal_dialogs.h"
#include "testing/recording_progress.h"
#include "testing/window_parts.h"

namespace qel {

using test::fixture;

namespace {

// The times of day, to the millisecond, from `first` to `last` (over midnight too).
std::vector<TimeOfDay> times_from(const TimeOfDay& first, const TimeOfDay& last) {
    constexpr int kDay = 24 * 3600 * 1000;
    const auto ms = [](const TimeOfDay& t) {
        return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
    };
    std::vector<TimeOfDay> times;
    for (int m = ms(first), n = 0; n <= (ms(last) - ms(first) + kDay) % kDay; ++n, ++m)
        times.push_back(
            {(m % kDay) / 3600000, (m % kDay) / 60000 % 60, (m % kDay) / 1000 % 60, m % 1000});
    return times;
}

// Everything of the data set that an analysis could change, bit for bit: the inputs as
// their files hold them, the VPA results in hexadecimal.
QString fingerprint(const AssessmentData& d) {
    QString out = QString::fromStdString(format_data_file(d) + format_parameter_file(d));
    const auto add = [&out](const Vector& v) {
        for (int i = 0; i < v.size(); ++i) {
            char text[40];
            std::snprintf(text, sizeof text, "%a ", v.at(i));
            out += text;
        }
        out += '\n';
    };
    for (const Vector* v :
         {&d.age_limit, &d.length_limit, &d.weight_limit, &d.mean_age, &d.mean_length,
          &d.mean_weight, &d.N, &d.Z, &d.F, &d.class_catch, &d.duration})
        add(*v);
    for (const Matrix* m : {&d.F_gear, &d.raised_catch})
        for (int i = 0; i < m->rows(); ++i) add(m->row(i));
    return out;
}

// Closes the dialog when the handler ends, whatever happened in it.
struct CloseAtEnd {
    QPointer<QDialog> dialog;
    explicit CloseAtEnd(QDialog* d) : dialog(d) {}
    ~CloseAtEnd() {
        if (dialog && dialog->isVisible()) dialog->reject();
    }
};

QStringList row_texts(const ResultGrid* grid, int row) {
    QStringList out;
    for (int c = 0; c < test::grid_columns(grid); ++c) out << test::grid_text(grid, row, c);
    return out;
}

// The ticks of each axis as the chart counts them, from the anchor at the interval up to the
// end of the range, and the items of its picture once the chart is drawn: a few, whatever
// the ranges it showed before.
void expect_few_ticks(SeriesChart* chart, const QString& what) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QValueAxis* axis : {chart->x_axis(), chart->y_axis()}) {
        QVERIFY2(axis->tickType() == QValueAxis::TicksDynamic, qPrintable(what));
        QVERIFY2(axis->min() < axis->max(), qPrintable(what));
        const double ticks = (axis->max() - axis->tickAnchor()) / axis->tickInterval() + 1;
        QVERIFY2(
            ticks >= 1 && ticks <= kMaxAxisTicks + 1,
            qPrintable(
                what +
                QString(": %1 ticks from %2 to %3").arg(ticks).arg(axis->min()).arg(axis->max())));
    }
    // Lines, labels and grid lines of a dozen ticks per axis, the series and the legend.
    QVERIFY2(chart->scene()->items().size() < 200,
             qPrintable(what + QString(": %1 items").arg(chart->scene()->items().size())));
}

// The labels of the bottom axis of `chart` as its picture shows them, from left to right:
// the texts below the plot area that stand at a tick (the left axis's labels end before
// the plot area).
QStringList bottom_labels(SeriesChart* chart) {
    QApplication::processEvents();
    const QSize size = chart->size();
    const QRectF plot = chart->chart()->plotArea();
    std::vector<test::DrawnText> labels;
    for (const test::DrawnText& t : test::texts_drawn(
             size, [&](QPainter& p) { chart->paint(p, QRectF(QPointF(0, 0), QSizeF(size))); }))
        if (t.at.y() > plot.bottom() && t.at.x() + t.width / 2 >= plot.left() - 1)
            labels.push_back(t);
    std::sort(labels.begin(), labels.end(), [](const test::DrawnText& a, const test::DrawnText& b) {
        return a.at.x() < b.at.x();
    });
    QStringList texts;
    for (const test::DrawnText& t : labels) texts << t.text.trimmed();
    return texts;
}

// The labels of the axes of `chart` as its picture shows them: the texts that are numbers.
QStringList axis_labels(SeriesChart* chart) {
    QApplication::processEvents();
    const QSize size = chart->size();
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9.,]*([eE][-+]?[0-9]+)?$"));
    QStringList labels;
    for (const test::DrawnText& t : test::texts_drawn(
             size, [&](QPainter& p) { chart->paint(p, QRectF(QPointF(0, 0), QSizeF(size))); }))
        if (number.match(t.text.trimmed()).hasMatch()) labels << t.text.trimmed();
    return labels;
}

// While it lives, the program's numbers follow the conventions of `locale`.
class NumbersOf {
  public:
    explicit NumbersOf(const QLocale& locale) { QLocale::setDefault(locale); }
    ~NumbersOf() { QLocale::setDefault(before_); }
    NumbersOf(const NumbersOf&) = delete;
    NumbersOf& operator=(const NumbersOf&) = delete;

  private:
    QLocale before_;
};

void set_factors(TransitionWindow* w, const QStringList& factors) {
    for (int k = 0; k < factors.size(); ++k)
        test::factor_grid(w)->item(k + 1, 1)->setText(factors[k]);
}

}  // namespace

class ChartWindowsTest : public QObject, test::MainWindowHarness {
    Q_OBJECT

    TransitionWindow* open_transition() {
        test::action(window.get(), "transition")->trigger();
        return qobject_cast<TransitionWindow*>(mdi_area()->activeSubWindow()->widget());
    }
    GraphAssistant* graph(QWidget* source) {
        activate(source);
        return qobject_cast<GraphAssistant*>(window->graph_active());
    }

  private slots:
    void init() { start({1100, 800}); }
    void cleanup() { stop(); }

    // The menu item opens a window of its own each time; a run shows the rows of the
    // engine's run from the seed of the time it was made at, and leaves the data set as it
    // was.
    void aRunShowsTheEnginesRows() {
        open_and_run("fixture_a");
        QVERIFY(test::action(window.get(), "transition")->isEnabled());
        TransitionWindow* w = open_transition();
        QVERIFY(w);
        QVERIFY(!test::results_grid(w));
        QVERIFY(w->text_copy().isEmpty());
        const AssessmentData before = session->data();
        set_factors(w, {"0.8", "1.2"});
        test::years_edit(w)->setText("6");
        test::simulation(w)->button(1)->click();  // stochastic
        test::model(w)->button(int(RecruitModel::beverton_holt))->click();
        test::a_edit(w)->setText("0.5");
        test::b_edit(w)->setText("0.1");
        test::variance_edit(w)->setText("0.3");
        test::iterations_edit(w)->setText("4");
        const TimeOfDay started = SystemClock().now();
        w->proceed();
        const TimeOfDay ended = SystemClock().now();
        QCOMPARE(prompter->boxes.size(), size_t(0));
        QCOMPARE(fingerprint(session->data()), fingerprint(before));

        // The same run by the engine, from the seed of a time of the run.
        TransitionSettings s = *w->settings();
        std::optional<ResultTable> found;
        for (const TimeOfDay& time : times_from(started, ended)) {
            AssessmentData copy = before;
            const TransitionResult expected = run_transition_from_seed(
                copy, prepare_transition(copy, s), transition_seed(before.N[0], time));
            ResultTable table = transition_table(expected);
            if (text_copy_text({table}) == w->text_copy()) found = std::move(table);
        }
        QVERIFY2(found, qPrintable(w->text_copy().left(300)));
        const ResultTable& table = *found;
        ResultGrid* grid = test::results_grid(w);
        QVERIFY(grid);
        QCOMPARE(test::grid_rows(grid), 5 * 6 + 7);
        for (int r = 0; r < table.rows(); ++r)
            for (int c = 0; c < table.columns(); ++c)
                QCOMPARE(test::grid_text(grid, r, c), cell_text(table.cell(r, c)));
        QCOMPARE(w->text_copy(), text_copy_text({table}));

        // Copy acts on its text copy.
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), w->text_copy());
        QVERIFY(w->text_copy().startsWith("Year\tY/R\tB/R\tSSB/R\tY/R Gear 1\tY/R Gear 2\n0\t"));

        // Size classes have no years to project: the item is off after the next run, and
        // the open window, its factor cells following the one gear, refuses.
        open_and_run("fixture_b");
        QVERIFY(!test::action(window.get(), "transition")->isEnabled());
        QCOMPARE(test::factor_grid(w)->rowCount(), 1 + 1);
        set_factors(w, {"1"});
        w->proceed();
        QCOMPARE(prompter->last(), QString(kTransitionNeedsAgeClasses));
    }

    // Settings that make no run are refused with their messages before anything runs;
    // the data set is unchanged after each, and after a run that fails.
    void refusalsAndFailures() {
        open_and_run("fixture_a");
        const QString before = fingerprint(session->data());
        TransitionWindow* w = open_transition();
        struct Case {
            const char* what;
            std::function<void()> change;
            QString message;
            int help_context;
        };
        const std::vector<Case> cases = {
            {"an empty factor cell",
             [&] {
                 set_factors(w, {"1", ""});
             },
             kIncorrectFactors, 0},
            {"a factor not a number",
             [&] {
                 set_factors(w, {"1", "x"});
             },
             kIncorrectFactors, 0},
            {"a negative factor",
             [&] {
                 set_factors(w, {"-1", "1"});
             },
             kIncorrectFactors, 0},
            {"one year", [&] { test::years_edit(w)->setText("1"); }, kYearsLargerThanOne, 0},
            {"years not a number", [&] { test::years_edit(w)->setText("2.5"); }, kEnterANumber, 0},
            {"years beyond an int", [&] { test::years_edit(w)->setText("9999999999"); },
             kTooManyTransitionYears, 0},
            {"A not a number", [&] { test::a_edit(w)->setText("a"); }, kEnterANumber, 0},
            {"one iteration",
             [&] {
                 test::simulation(w)->button(1)->click();
                 test::iterations_edit(w)->setText("1");
             },
             kIterationsLargerThanOne, 0},
            {"iterations beyond an int",
             [&] {
                 test::simulation(w)->button(1)->click();
                 test::iterations_edit(w)->setText("9999999999");
             },
             "The number of iterations must not exceed 2147483647", 0},
            {"a negative variance",
             [&] {
                 test::simulation(w)->button(1)->click();
                 test::variance_edit(w)->setText("-1");
             },
             kNegativeVariance, 0},
            {"a Beverton and Holt curve with a pole",
             [&] {
                 test::model(w)->button(int(RecruitModel::beverton_holt))->click();
                 test::a_edit(w)->setText("3.33361");
                 test::b_edit(w)->setText("-0.33336");
             },
             "B = -0.33336 gives the Beverton and Holt model a negative or infinite "
             "recruitment: A and B must not be negative",
             0},
            {"a damaged transition file",
             [&] {
                 prompter->files.push_back(fixture("transition_decimal_comma.dat"));
                 test::apply(w)->button(int(ChangeYears::each_year))->click();
             },
             kErroneousTransitionFile, kHelpTransitionFile},
        };
        for (const Case& c : cases) {
            // Back to settings that run.
            test::f_change(w)->button(int(FChange::multiply))->setChecked(true);
            test::apply(w)->button(int(ChangeYears::first_year))->click();
            test::simulation(w)->button(0)->click();
            set_factors(w, {"1", "1"});
            test::years_edit(w)->setText("5");
            test::iterations_edit(w)->setText("30");
            test::model(w)->button(int(RecruitModel::constant))->click();
            test::a_edit(w)->setText("1");
            test::b_edit(w)->setText("0");
            test::variance_edit(w)->setText("0");
            c.change();
            prompter->boxes.clear();
            w->proceed();
            QVERIFY2(prompter->boxes.size() == 1, c.what);
            QCOMPARE(prompter->last(), c.message);
            QCOMPARE(prompter->boxes.back().help_context, c.help_context);
            QVERIFY2(!test::results_grid(w), c.what);
            QCOMPARE(fingerprint(session->data()), before);
        }
        // The file's box says where it could not be read.
        QVERIFY(prompter->boxes.back().detail.contains("line 4"));
        // A bad factor cell takes the focus, for the user to correct it.
        test::apply(w)->button(int(ChangeYears::first_year))->click();
        set_factors(w, {"1", ""});
        window->activateWindow();
        w->proceed();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(test::factor_grid(w)));
        // So does a negative one, at its cell; the box says which gear it is and its factor.
        test::factor_grid(w)->setCurrentCell(1, 1);
        set_factors(w, {"1", "-0.5"});
        prompter->boxes.clear();
        w->proceed();
        QApplication::processEvents();
        QCOMPARE(prompter->boxes.size(), size_t(1));
        QCOMPARE(prompter->boxes.back().kind, QString("information"));
        QCOMPARE(prompter->boxes.back().text, QString(kIncorrectFactors));
        QCOMPARE(prompter->boxes.back().detail,
                 "Gear 2: the factor " +
                     QString::fromStdString(
                         localise("-0.5", user_number_conventions().decimal_point, "")) +
                     " is negative");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(test::factor_grid(w)));
        QCOMPARE(test::factor_grid(w)->currentRow(), 2);
        QVERIFY(!test::results_grid(w));
        QCOMPARE(fingerprint(session->data()), before);

        // A run that fails is a computing error, and changes nothing.
        set_factors(w, {"1", "1"});
        test::model(w)->button(int(RecruitModel::ricker))->click();  // a curve that overflows
        test::b_edit(w)->setText("-1000000");
        prompter->boxes.clear();
        w->proceed();
        QCOMPARE(prompter->last(), QString(kComputingErrors));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpDataSet));
        QCOMPARE(fingerprint(session->data()), before);
    }

    // The transition file: chosen when a mode needs one; cancelling the dialog moves the
    // choice back to the factors of the first year.
    void transitionFileChoices() {
        open_and_run("fixture_a");
        TransitionWindow* w = open_transition();
        // The file a Proceed would read.
        const auto file = [w] {
            const std::optional<TransitionSettings> s = w->settings();
            return s ? QFile::decodeName(s->transition_file.c_str()) : QString("(no settings)");
        };
        QVERIFY(test::factor_grid(w)->isVisibleTo(w));
        prompter->files = {fixture("transition_factors.dat")};
        test::apply(w)->button(int(ChangeYears::each_year))->click();
        QVERIFY(!test::factor_grid(w)->isVisibleTo(w));
        QCOMPARE(file(), fixture("transition_factors.dat"));
        test::years_edit(w)->setText("3");
        w->proceed();
        QVERIFY(test::results_grid(w));
        QCOMPARE(test::grid_rows(test::results_grid(w)), 3 + 3);

        // Modify with no file chosen: back to multiply, which with changes for each year
        // asks again; cancelled again, nothing is chosen.
        prompter->files = {};
        test::f_change(w)->button(int(FChange::modify))->click();
        QCOMPARE(test::f_change(w)->checkedId(), int(FChange::multiply));
        QVERIFY(file().isEmpty());
        // Changes for each year with no file: back to the first year and its factors.
        test::apply(w)->button(int(ChangeYears::each_year))->click();
        QCOMPARE(test::apply(w)->checkedId(), int(ChangeYears::first_year));
        QVERIFY(test::factor_grid(w)->isVisibleTo(w));

        prompter->files = {fixture("transition_mortalities.dat")};
        test::f_change(w)->button(int(FChange::modify))->click();
        QCOMPARE(test::f_change(w)->checkedId(), int(FChange::modify));
        QCOMPARE(file(), fixture("transition_mortalities.dat"));
        QVERIFY(!test::factor_grid(w)->isVisibleTo(w));
        prompter->boxes.clear();
        w->proceed();
        // The four classes of fixture A take the file's first four lines of mortalities; the
        // user is told that the lines after them were not read.
        QCOMPARE(prompter->texts(),
                 QStringList{"Not every value of transition_mortalities.dat was read: the run "
                             "needs fewer. The first value not read is \"0.60\", on line 6."});
        QCOMPARE(prompter->boxes.front().kind, QString("information"));
        // Fishing with the file's mortalities from year 1 on.
        QVERIFY(test::grid_text(test::results_grid(w), 2, 1) !=
                test::grid_text(test::results_grid(w), 1, 1));
    }

    // Two transition windows keep their own settings and rows.
    void twoWindowsKeepTheirOwnRows() {
        open_and_run("fixture_a");
        TransitionWindow* first = open_transition();
        set_factors(first, {"0.5", "0.5"});
        test::years_edit(first)->setText("4");
        first->proceed();
        const QString first_copy = first->text_copy();
        const QStringList first_last = row_texts(test::results_grid(first), 5);

        TransitionWindow* second = open_transition();
        QCOMPARE(test::years_edit(second)->text(), QString("20"));  // its own settings
        set_factors(second, {"2", "1"});
        test::years_edit(second)->setText("7");
        second->proceed();
        QCOMPARE(test::grid_rows(test::results_grid(second)), 7 + 3);
        QCOMPARE(first->text_copy(), first_copy);
        QCOMPARE(row_texts(test::results_grid(first), 5), first_last);
        QVERIFY(second->text_copy() != first_copy);
        // Alt+R in the window is its Proceed, not the main window's Results menu: the
        // window takes the key before the shortcuts, then presses the button.
        test::years_edit(second)->setText("3");
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        test::years_edit(second)->setFocus();
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_R, Qt::AltModifier, "r");
        override.ignore();
        QApplication::sendEvent(test::years_edit(second), &override);
        QVERIFY(override.isAccepted());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::AltModifier, "r");
        QApplication::sendEvent(test::years_edit(second), &press);
        QTRY_COMPARE(test::grid_rows(test::results_grid(second)), 3 + 3);
        QCOMPARE(test::years_edit(second)->text(), QString("3"));
        QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier, "f");
        other.ignore();
        QApplication::sendEvent(test::years_edit(second), &other);
        QVERIFY(!other.isAccepted());  // the File menu's

        activate(first);
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), first_copy);
    }

    // A factor still being typed in its cell when Alt+R presses Proceed is the factor of
    // the run, as it is when the mouse presses it.
    void proceedTakesTheFactorBeingTyped() {
        open_and_run("fixture_a");
        TransitionWindow* typed = open_transition();
        set_factors(typed, {"1", "1"});
        test::years_edit(typed)->setText("4");
        typed->proceed();
        TransitionWindow* expected = open_transition();
        set_factors(expected, {"0.5", "1"});
        test::years_edit(expected)->setText("4");
        expected->proceed();

        activate(typed);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTableWidget* factors = test::factor_grid(typed);
        factors->setFocus();
        factors->setCurrentCell(1, 1);
        factors->editItem(factors->item(1, 1));
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        cell->selectAll();
        QTest::keyClicks(cell, "0.5");
        QTest::keyClick(cell, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(row_texts(test::results_grid(typed), 2),
                     row_texts(test::results_grid(expected), 2));
        QCOMPARE(typed->text_copy(), expected->text_copy());
        QCOMPARE(factors->item(1, 1)->text(), QString("0.5"));
        QVERIFY(prompter->boxes.empty());
    }

    // Alt+R runs on the settings as they are when it is pressed: keys typed right after it
    // reach no field while the run goes on.
    void keysTypedAfterAltRReachNoField() {
        open_and_run("fixture_a");
        TransitionWindow* w = open_transition();
        set_factors(w, {"1", "1"});
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QLineEdit* years = test::years_edit(w);
        years->setText("50");
        years->setFocus();
        // The keys as the window system queues them, Alt+R first.
        const auto queue_key = [years](Qt::Key key, Qt::KeyboardModifiers modifiers,
                                       const QString& text) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(years, new QKeyEvent(type, key, modifiers, text));
        };
        queue_key(Qt::Key_R, Qt::AltModifier, "r");
        queue_key(Qt::Key_X, Qt::NoModifier, "x");
        queue_key(Qt::Key_Y, Qt::NoModifier, "y");
        QTRY_VERIFY2(test::results_grid(w), qPrintable(prompter->texts().join("; ")));
        QCOMPARE(test::grid_rows(test::results_grid(w)), 50 + 3);
        QCOMPARE(years->text(), QString("50"));
        QVERIFY(prompter->boxes.empty());
    }

    void recruitmentAssistants() {
        open_and_run("fixture_a");
        const QString before = fingerprint(session->data());
        AssessmentData copy = session->data();
        const long double S_star = present_spawning_biomass_per_recruit(copy);
        TransitionWindow* w = open_transition();
        // Nothing to assist with the constant model or in a deterministic run.
        w->open_parameters_assistant();
        QCOMPARE(prompter->last(), QString(kNoAssistantForConstant));
        w->open_variance_assistant();
        QCOMPARE(prompter->last(), QString(kNoVarianceWhenDeterministic));

        test::model(w)->button(int(RecruitModel::beverton_holt))->click();
        bool seen = false;
        test::on_next_dialog([&](QDialog* dialog) {
            CloseAtEnd closing(dialog);
            auto* a = qobject_cast<ParametersAssistant*>(dialog);
            QVERIFY(a);
            seen = true;
            QCOMPARE(a->windowTitle(), QString("Model Parameters Assistant"));
            QVERIFY(test::model_line(a)->text().startsWith(
                "Beverton and Holt's Stock-Recruitment Model: R(S)=1 when S= "));
            QCOMPARE(test::items(a)->buttons().size(), 3);
            // A slope not above the bound is refused, and nothing is found.
            test::items(a)->button(1)->click();
            test::value_edit(a)->setText(QString::number(double(0.999L / S_star), 'g', 17));
            a->try_value();
            QVERIFY(prompter->last().startsWith(kSlopeMustBeLarger));
            QVERIFY(!a->result());
            test::value_edit(a)->setText("x");
            a->try_value();
            QCOMPARE(prompter->last(), QString(kEnterNumericValue));
            // A spawning biomass below 0 is refused, and the edit keeps the keyboard.
            test::items(a)->button(0)->click();
            test::value_edit(a)->setText("-0.1");
            test::ok_button(a)->setFocus();
            a->try_value();
            QCOMPARE(prompter->last(), QString(kEnterPositiveValue));
            QVERIFY(!a->result());
            QCOMPARE(a->focusWidget(), static_cast<QWidget*>(test::value_edit(a)));
            // Half the asymptote at S*: A = 1/2, B = S*/2, and the curve through (S*, 1).
            test::items(a)->button(0)->click();
            test::value_edit(a)->setText(QString::number(static_cast<double>(S_star), 'g', 17));
            a->try_value();
            QVERIFY(a->result());
            QVERIFY(std::fabs(a->result()->A - 0.5L) < 1e-12L);
            QVERIFY(std::fabs(a->result()->B - S_star / 2) < 1e-12L * S_star);
            const auto series = test::chart(a)->chart()->series();
            QCOMPARE(series.size(), 2);
            QCOMPARE(static_cast<QXYSeries*>(series[0])->count(), kAssistantCurvePoints);
            QCOMPARE(static_cast<QXYSeries*>(series[1])->at(0), QPointF(double(S_star), 1.0));
            QVERIFY(test::chart(a)->y_axis()->max() > 1);
            test::ok_button(a)->click();
        });
        w->open_parameters_assistant();
        QVERIFY(seen);
        QCOMPARE(test::a_edit(w)->text(), QString("0.50000"));
        QCOMPARE(test::b_edit(w)->text(), QString::fromStdString(fixed_text(S_star / 2, 8, 5)));
        // Closed without OK, the assistant changes nothing.
        test::on_next_dialog([](QDialog* dialog) { dialog->reject(); });
        w->open_parameters_assistant();
        QCOMPARE(test::a_edit(w)->text(), QString("0.50000"));

        test::simulation(w)->button(1)->click();  // stochastic
        seen = false;
        test::on_next_dialog([&](QDialog* dialog) {
            CloseAtEnd closing(dialog);
            auto* v = qobject_cast<VarianceAssistant*>(dialog);
            QVERIFY(v);
            seen = true;
            QCOMPARE(v->windowTitle(), QString("Variance Parameter Assistant"));
            test::value_edit(v)->setText("0");
            v->try_value();
            QCOMPARE(prompter->last(), QString(kEnterPositiveValue));
            test::value_edit(v)->setText("1");
            v->try_value();
            QCOMPARE(test::result_line(v)->text(),
                     QString("CI at 95%, Lower: 0.138 Upper: 3.616 Mode: 0.354 Median: 0.707"));
            const auto series = test::chart(v)->chart()->series();
            QCOMPARE(series.size(), 3);
            const auto* mean = static_cast<QXYSeries*>(series[0]);
            const auto* upper = static_cast<QXYSeries*>(series[2]);
            QCOMPARE(mean->name(), QString("Mean"));
            QCOMPARE(upper->name(), QString("95% Upper"));
            QCOMPARE(upper->pen().style(), Qt::DashLine);
            QVERIFY(std::fabs(upper->at(50).y() / mean->at(50).y() - 3.6159) < 1e-3);
            test::ok_button(v)->click();
        });
        w->open_variance_assistant();
        QVERIFY(seen);
        QCOMPARE(test::variance_edit(w)->text(), QString("1.00000"));
        QCOMPARE(fingerprint(session->data()), before);
    }

    // Charts over ranges from 1e-6 to 1e9 one after another, in any order, by both ways of
    // fitting the axes: each change returns at once with a few ticks on each axis. (The
    // ticks of the range before, kept while the range changed, once made hundreds of
    // millions of them.)
    void chartsOverRangesInAnyOrder() {
        const std::vector<std::vector<double>> sequences = {
            {1, 1e9},
            {1e9, 1e-6},
            {1e-6, 1e9, 1e-6, 1e3},
            {0, 1000, 0, 1e9},  // 0: an empty chart
            {0.2, 5e8, 3, 1e-6, 7e6, 1e9},
            {1e3, 1e3 + 1e-6, 1e9, 1e9 + 1e-6, 1},
        };
        SeriesChart chart;
        chart.resize(600, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        for (const auto& sequence : sequences)
            for (const bool from_zero : {true, false}) {
                QString what = from_zero ? "from zero:" : "ranges:";
                for (const double top : sequence) {
                    what += QString(" %1").arg(top);
                    chart.clear();
                    if (top > 0) {
                        ChartSeries s{"series", {}, false};
                        // The bottom axis changes with the left one.
                        for (int i = 0; i <= 10; ++i)
                            s.points.push_back({top * (1 + i / 10.0L), top * i / 10.0L});
                        chart.add_line(s);
                    }
                    if (from_zero)
                        chart.fit_from_zero();
                    else
                        chart.set_ranges(0, top * 1.1);
                    expect_few_ticks(&chart, what);
                }
            }
    }

    // The left axis keeps 0 in view and reaches down to a round value below the lowest
    // point when that is below 0, by both ways of fitting it; points all at or above 0 keep
    // it from 0.
    void leftAxisReachesBelowZero() {
        struct Case {
            std::vector<long double> values;
            double min, max;
        };
        const std::vector<Case> cases = {
            {{0.2, 3, 1}, 0, 3}, {{0, 1000}, 0, 1000},           {{2, -0.3, 1}, -0.5, 2},
            {{-7, -3}, -8, 0},   {{-1001, 500, 20}, -1500, 500},
        };
        SeriesChart chart;
        chart.resize(600, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        for (const Case& c : cases)
            for (const bool from_the_series : {true, false}) {
                ChartSeries s{"series", {}, false};
                for (std::size_t i = 0; i < c.values.size(); ++i)
                    s.points.push_back({static_cast<long double>(i), c.values[i]});
                chart.clear();
                if (from_the_series) chart.fit_from_zero({&s});
                chart.add_line(s);
                if (!from_the_series) chart.fit_from_zero();
                const QValueAxis* y = chart.y_axis();
                const QString what = QString("%1 .. %2").arg(c.min).arg(c.max);
                QVERIFY2(y->min() == c.min && y->max() == c.max,
                         qPrintable(what + QString(": from %1 to %2").arg(y->min()).arg(y->max())));
                expect_few_ticks(&chart, what);
            }
    }

    // The graph assistant as the user found it hanging: a series of small values, then one
    // of large values; Plot with nothing checked, then large values.
    void graphAssistantFromSmallToLargeValues() {
        open_and_run("hake");
        GraphAssistant* a = graph(window->open_full_results());
        QVERIFY(a);
        const auto item = [a](const QString& text) {
            for (int r = 0; r < test::series_list(a)->count(); ++r)
                if (test::series_list(a)->item(r)->text() == text) return r;
            return -1;
        };
        const int natural = item("Natural Mortality"), initial = item("VPA-Initial Number");
        QVERIFY(natural >= 0 && initial >= 0);
        test::check(a, natural);
        a->plot();
        expect_few_ticks(a->chart(), "natural mortality");
        test::check(a, natural, false);
        test::check(a, initial);
        a->plot();
        expect_few_ticks(a->chart(), "then the VPA numbers");
        QVERIFY(a->chart()->y_axis()->max() >= double(session->data().N[0]));
        test::check(a, initial, false);
        a->plot();
        QCOMPARE(prompter->last(), QString(kNothingToDraw));
        expect_few_ticks(a->chart(), "nothing");
        test::check(a, item("Total Catch (Wt)"));
        a->plot();
        expect_few_ticks(a->chart(), "nothing, then catch in weight");
    }

    // Where the user's decimal mark is a comma, the axes of the charts show it, as the
    // tables do: those of the graph assistant and of the parameters assistant.
    void axesShowTheUsersDecimalMark() {
        const NumbersOf german(QLocale(QLocale::German, QLocale::Germany));
        open_and_run("hake_age");
        TransitionWindow* w = open_transition();
        set_factors(w, {"0,7", "1,3"});
        w->proceed();
        QVERIFY2(test::results_grid(w), qPrintable(prompter->texts().join("|")));
        QVERIFY(test::grid_text(test::results_grid(w), 1, 1).contains(','));
        GraphAssistant* a = graph(w);
        QVERIFY(a);
        test::check(a, 0);  // Y/R, below 1
        a->plot();
        const QStringList graph_labels = axis_labels(a->chart());
        QVERIFY2(graph_labels.filter(QStringLiteral(",")).size() >= 2 &&
                     graph_labels.filter(QStringLiteral(".")).isEmpty(),
                 qPrintable(graph_labels.join(" ")));

        test::model(w)->button(int(RecruitModel::beverton_holt))->click();
        AssessmentData copy = session->data();
        const long double S_star = present_spawning_biomass_per_recruit(copy);
        bool seen = false;
        test::on_next_dialog([&](QDialog* dialog) {
            CloseAtEnd closing(dialog);
            auto* assistant = qobject_cast<ParametersAssistant*>(dialog);
            QVERIFY(assistant);
            seen = true;
            test::value_edit(assistant)->setText(
                QLocale().toString(static_cast<double>(S_star), 'g', 17));
            assistant->try_value();
            QVERIFY2(assistant->result(), qPrintable(prompter->texts().join("|")));
            const QStringList labels = axis_labels(test::chart(assistant));
            QVERIFY2(labels.filter(QStringLiteral(",")).size() >= 2 &&
                         labels.filter(QStringLiteral(".")).isEmpty(),
                     qPrintable(labels.join(" ")));
        });
        w->open_parameters_assistant();
        QVERIFY(seen);
    }

    // A series below 0 is drawn whole: with a negative t0 the first classes of hake have
    // ages below 0, and the left axis reaches a round value below the lowest of them.
    void graphAssistantChartsValuesBelowZero() {
        open_and_run("hake");
        session->modify([](AssessmentData& d) { d.t0 = -2; });
        window->run_standard_vpa();
        QVERIFY(prompter->boxes.empty());
        GraphAssistant* a = graph(window->open_full_results());
        QVERIFY(a);
        QCOMPARE(test::series_list(a)->item(0)->text(), QString("Lower Age"));
        test::check(a, 0);
        a->plot();
        const auto* line = static_cast<QXYSeries*>(a->chart()->chart()->series().at(0));
        double lowest = 0, highest = 0;
        for (const QPointF& p : line->points()) {
            lowest = std::min(lowest, p.y());
            highest = std::max(highest, p.y());
        }
        QVERIFY(lowest < -1);
        const QValueAxis* y = a->chart()->y_axis();
        QVERIFY2(y->min() <= lowest && y->min() > lowest - y->tickInterval(),
                 qPrintable(QString("%1 below %2").arg(y->min()).arg(lowest)));
        QVERIFY(y->max() >= highest);
        const double ticks_below_zero = -y->min() / y->tickInterval();
        QCOMPARE(ticks_below_zero, std::round(ticks_below_zero));
        expect_few_ticks(a->chart(), "lower ages");
    }

    // Both recruitment assistants take any value from 1e-6 to 1e9 in turn, for every item,
    // and draw it (or say why not) at once.
    void recruitmentAssistantsWithExtremeValues() {
        open_and_run("fixture_a");
        const QString before = fingerprint(session->data());
        TransitionWindow* w = open_transition();
        const QStringList values = {"1e-6", "1000000", "1e9", "0.001", "1e9", "1e-6", "3"};
        for (const RecruitModel model : {RecruitModel::ricker, RecruitModel::beverton_holt}) {
            test::model(w)->button(int(model))->click();
            bool seen = false;
            test::on_next_dialog([&](QDialog* dialog) {
                CloseAtEnd closing(dialog);
                auto* a = qobject_cast<ParametersAssistant*>(dialog);
                QVERIFY(a);
                seen = true;
                for (QAbstractButton* choice : test::items(a)->buttons()) {
                    choice->click();
                    for (const QString& v : values) {
                        test::value_edit(a)->setText(v);
                        a->try_value();
                        expect_few_ticks(test::chart(a), choice->text() + " = " + v);
                    }
                }
                // Ricker with S(max) = S*, then the slope at the origin 1e6.
                if (model == RecruitModel::ricker) {
                    AssessmentData copy = session->data();
                    const long double S_star = present_spawning_biomass_per_recruit(copy);
                    test::items(a)->button(0)->click();
                    test::value_edit(a)->setText(QString::number(double(S_star), 'g', 17));
                    a->try_value();
                    expect_few_ticks(test::chart(a), "S(max) = S*");
                    test::items(a)->button(1)->click();
                    test::value_edit(a)->setText("1e6");
                    a->try_value();
                    QVERIFY(a->result());
                    QCOMPARE(double(a->result()->A), 1e6);
                    expect_few_ticks(test::chart(a), "slope 1e6");
                }
            });
            w->open_parameters_assistant();
            QVERIFY(seen);
        }
        test::simulation(w)->button(1)->click();  // stochastic
        bool seen = false;
        test::on_next_dialog([&](QDialog* dialog) {
            CloseAtEnd closing(dialog);
            auto* v = qobject_cast<VarianceAssistant*>(dialog);
            QVERIFY(v);
            seen = true;
            for (const QString& value : values) {
                test::value_edit(v)->setText(value);
                v->try_value();
                expect_few_ticks(test::chart(v), "variance " + value);
            }
        });
        w->open_variance_assistant();
        QVERIFY(seen);
        QCOMPARE(fingerprint(session->data()), before);
    }

    // After another data file is opened, every window with results of the earlier data
    // set keeps them, and names that data set in its caption, its copy and its print: none
    // offers them as results of the data set now open. A window that runs again on the new
    // data set shows its results as current.
    void resultsOfAnEarlierDataSetNameIt() {
        open_and_run("hake_age");  // age classes, two gears
        QWidget* summary = window->open_summary();
        QWidget* full = window->open_full_results();
        YprOptions points;
        points.point_count = 10;
        prompter->ypr_options.push_back(points);
        QWidget* ypr = window->open_yield_per_recruit();
        TransitionWindow* transition = open_transition();
        set_factors(transition, {"0.5", "1"});
        transition->proceed();
        TransitionWindow* idle = open_transition();  // no run yet
        auto* sensitivity = qobject_cast<SensitivityWindow*>(window->open_sensitivity());
        QVERIFY(summary && full && ypr && test::results_grid(transition) && sensitivity);
        sensitivity->proceed();
        auto* info = qobject_cast<GeneralInfoWindow*>(window->open_general_info());
        GraphAssistant* chart = graph(full);
        QVERIFY(info && chart);
        test::check(chart, 0);
        chart->plot();
        const QList<ResultWindow*> results = {
            static_cast<ResultWindow*>(summary), static_cast<ResultWindow*>(full),
            static_cast<ResultWindow*>(ypr), transition, sensitivity};
        std::map<ResultWindow*, QString> captions;
        for (ResultWindow* w : results) {
            captions[w] = w->windowTitle();
            activate(w);
            window->copy_active();
            QCOMPARE(QGuiApplication::clipboard()->text(), w->text_copy());
        }

        // Another data file, as the user opens it.
        prompter->kinds.push_back(FileKind::data);
        prompter->files.push_back(fixture("fixture_c.dat"));
        window->open_file();
        QCOMPARE(session->data_file_name(), fixture("fixture_c.dat"));
        const QString note =
            "Results of an earlier data set (hake_age.dat), not of the data set now open";
        for (ResultWindow* w : results) {
            const QString caption = captions[w] + " [earlier data set: hake_age.dat]";
            QCOMPARE(w->windowTitle(), caption);
            activate(w);
            window->copy_active();
            QCOMPARE(QGuiApplication::clipboard()->text(), note + "\n" + w->text_copy());
            window->print_active();
            // The caption without the mark, whose "." would cut a file name made from it.
            QCOMPARE(prompter->printed_title, captions[w]);
            QCOMPARE(prompter->printed_text, note + "\n" + w->text_copy());
        }
        QCOMPARE(idle->windowTitle(), QString("Transition"));  // it shows no results
        QCOMPARE(info->field("EFilenamei")->text(), QString("FIXTURE_C.DAT"));
        // The chart of the earlier results, its copy and its print, and one opened now on
        // the earlier Full Results.
        QCOMPARE(chart->windowTitle(), QString("Graph Assistant [earlier data set: hake_age.dat]"));
        QCOMPARE(chart->chart()->chart()->title(), note);
        GraphAssistant* later = graph(full);
        QVERIFY(later);
        QCOMPARE(later->windowTitle(), chart->windowTitle());
        QCOMPARE(later->chart()->chart()->title(), note);
        activate(later);
        window->print_active();
        QCOMPARE(prompter->printed_title, QString("Graph Assistant"));

        // A run on the data set now open: the transition window shows its results as
        // current; the others keep their mark.
        QVERIFY(session->open_parameter_file(fixture("fixture_c.ini")).ok);
        window->run_standard_vpa();
        QVERIFY(session->has_results());
        set_factors(transition, {"0.5"});
        transition->proceed();
        QCOMPARE(transition->windowTitle(), QString("Transition"));
        activate(transition);
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), transition->text_copy());
        QCOMPARE(summary->windowTitle(), captions[static_cast<ResultWindow*>(summary)] +
                                             " [earlier data set: hake_age.dat]");
        // A second data set replaced: each window names the data set of its own results.
        QVERIFY(session->new_data_set().ok);
        QCOMPARE(transition->windowTitle(),
                 QString("Transition [earlier data set: fixture_c.dat]"));
        QCOMPARE(summary->windowTitle(), captions[static_cast<ResultWindow*>(summary)] +
                                             " [earlier data set: hake_age.dat]");
    }

    // The assistant charts the tables of the window it was opened from: two Full Results
    // windows of two different runs never mix.
    void graphAssistantChartsItsOwnWindow() {
        open_and_run("fixture_c");
        QWidget* standard = window->open_full_results();
        const long double N_standard = session->data().N[0];
        window->run_cohort_analysis();
        QWidget* cohort = window->open_full_results();
        const long double N_cohort = session->data().N[0];
        QVERIFY(N_standard != N_cohort);

        GraphAssistant* older = graph(standard);
        GraphAssistant* newer = graph(cohort);
        QVERIFY(older && newer);
        QCOMPARE(test::prompt(older)->text(), QString(kPlotVsClass));
        QCOMPARE(test::series_list(older)->count(), 19);  // one gear
        QCOMPARE(test::series_list(older)->item(12)->text(), QString("VPA-Initial Number"));
        for (GraphAssistant* a : {older, newer}) {
            test::check(a, 12);
            test::check(a, 18);  // F of gear 1
            a->plot();
        }
        const auto first_point = [](GraphAssistant* a, int series) {
            return static_cast<QXYSeries*>(a->chart()->chart()->series().at(series))->at(0);
        };
        QCOMPARE(older->chart()->chart()->series().size(), 2);
        QCOMPARE(first_point(older, 0), QPointF(1, double(N_standard)));
        QCOMPARE(first_point(newer, 0), QPointF(1, double(N_cohort)));
        QCOMPARE(older->chart()->chart()->series().at(1)->name(), QString("F of gear 1"));
        QCOMPARE(older->chart()->y_axis()->min(), 0.0);
        QVERIFY(older->chart()->y_axis()->max() >= double(N_standard));

        // Nothing checked: the chart is emptied and the user told.
        prompter->boxes.clear();
        test::check(older, 12, false);
        test::check(older, 18, false);
        older->plot();
        QVERIFY(older->chart()->chart()->series().isEmpty());
        QCOMPARE(prompter->last(), QString(kNothingToDraw));

        // Windows it does not chart: a summary, the assistant itself, a transition window
        // before its first run.
        QWidget* summary = window->open_summary();
        TransitionWindow* transition = open_transition();
        for (QWidget* w :
             {summary, static_cast<QWidget*>(older), static_cast<QWidget*>(transition)}) {
            prompter->boxes.clear();
            QVERIFY(!graph(w));
            QCOMPARE(prompter->last(), QString(kNoGraphSource));
            QCOMPARE(prompter->boxes.back().help_context, int(kHelpGraphSource));
        }
    }

    // A stochastic transition: each item brings its lower and upper limits. The assistant
    // charts the run its window shows at each Plot, and keeps the series of the last one
    // once its window is closed.
    void graphOfATransition() {
        open_and_run("fixture_a");
        TransitionWindow* w = open_transition();
        set_factors(w, {"0.7", "1.3"});
        test::years_edit(w)->setText("5");
        test::simulation(w)->button(1)->click();
        test::model(w)->button(int(RecruitModel::beverton_holt))->click();
        AssessmentData copy = session->data();
        const long double S_star = present_spawning_biomass_per_recruit(copy);
        test::a_edit(w)->setText("0.5");
        test::b_edit(w)->setText(QString::number(double(S_star / 2), 'g', 17));
        test::variance_edit(w)->setText("0.4");
        test::iterations_edit(w)->setText("5");
        w->proceed();
        GraphAssistant* a = graph(w);
        QVERIFY(a);
        QCOMPARE(test::prompt(a)->text(), QString(kPlotVsTime));
        QCOMPARE(test::series_list(a)->count(), 6 + 2 * 2);
        QCOMPARE(test::series_list(a)->item(5)->text(), QString("Mode Y/R"));
        test::check(a, 0);  // Mean Y/R
        test::check(a, 5);  // Mode Y/R
        a->plot();
        const auto series = a->chart()->chart()->series();
        QCOMPARE(series.size(), 6);
        const QStringList names = {"Mean Y/R", "Lower 95%", "Upper 95%",
                                   "Mode Y/R", "Lower 95%", "Upper 95%"};
        for (int i = 0; i < 6; ++i) {
            auto* line = static_cast<QLineSeries*>(series[i]);
            QCOMPARE(line->name(), names[i]);
            const bool bound = i % 3 != 0;
            QCOMPARE(line->pen().style(), bound ? Qt::DashLine : Qt::SolidLine);
            if (bound) QCOMPARE(line->pen().color(), QColor(Qt::blue));
            QCOMPARE(line->at(0).x(), i == 0 ? 0.0 : 1.0);  // the mean from year 0
            QCOMPARE(line->count(), i == 0 ? 6 : 5);
        }
        // The mean's year 0 and the last year's upper limit, as the window shows them.
        const ResultTable& t = table_named(w->tables(), kTransitionTable);
        QCOMPARE(static_cast<QLineSeries*>(series[0])->at(0).y(), double(t.cell(1, 1).number()));
        QCOMPARE(static_cast<QLineSeries*>(series[2])->at(4).y(),
                 double(t.cell(4 * 6 + 1, 1).number()));  // upper limits: rows 20..25

        // The choice of the window's controls is not its results: an assistant opened
        // after choosing "Deterministic" still charts the stochastic run shown.
        test::simulation(w)->button(0)->click();
        GraphAssistant* same = graph(w);
        QVERIFY(same);
        QCOMPARE(test::series_list(same)->count(), 10);
        // A stochastic run of 8 years: the next Plot charts it, with the items still
        // checked.
        test::simulation(w)->button(1)->click();
        test::years_edit(w)->setText("8");
        w->proceed();
        QCOMPARE(test::series_list(a)->count(), 10);
        a->plot();
        QCOMPARE(a->chart()->chart()->series().size(), 6);
        QCOMPARE(static_cast<QLineSeries*>(a->chart()->chart()->series()[0])->count(), 9);
        // A deterministic run in the window: this assistant offers its items at once, as
        // does a new one, and charts them.
        test::simulation(w)->button(0)->click();
        w->proceed();
        QCOMPARE(test::series_list(a)->count(), 3 + 2);
        QCOMPARE(test::series_list(a)->item(0)->text(), QString("Y/R"));
        QCOMPARE(test::prompt(a)->text(), QString(kPlotVsTime));
        GraphAssistant* b = graph(w);
        QVERIFY(b);
        QCOMPARE(test::series_list(b)->count(), 3 + 2);
        test::check(a, 0);
        a->plot();
        const ResultTable& deterministic = table_named(w->tables(), kTransitionTable);
        QCOMPARE(a->chart()->chart()->series().size(), 1);
        auto* yield = static_cast<QLineSeries*>(a->chart()->chart()->series()[0]);
        QCOMPARE(yield->count(), 8 + 1);
        QCOMPARE(yield->at(8).y(), double(deterministic.cell(9, 1).number()));
        QPointer<QMdiSubWindow> b_window = qobject_cast<QMdiSubWindow*>(b->parentWidget());
        for (QPushButton* button : b->findChildren<QPushButton*>())
            if (button->text() == "&Exit") button->click();
        QApplication::processEvents();
        QVERIFY(!b_window || !b_window->isVisible());
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
        QApplication::processEvents();
        a->plot();
        QCOMPARE(a->chart()->chart()->series().size(), 1);
        QCOMPARE(static_cast<QLineSeries*>(a->chart()->chart()->series()[0])->count(), 9);
    }

    // A long run shows its progress in a modal dialog; Escape there cancels it. The window
    // keeps the table of its run before and the data set is as it was. Proceed, clicked or
    // called while the run goes on, starts no other run, then or after it.
    void aCancelledRunLeavesTheWindowAsItWas() {
        open_and_run("hake_age");
        TransitionWindow* w = open_transition();
        set_factors(w, {"1", "1"});
        test::years_edit(w)->setText("5");
        w->proceed();
        ResultGrid* earlier = test::results_grid(w);
        QVERIFY(earlier);
        const QString earlier_copy = w->text_copy();
        const QString data_before = fingerprint(session->data());

        test::years_edit(w)->setText("10000");
        test::simulation(w)->button(1)->click();
        test::variance_edit(w)->setText("0.3");
        test::iterations_edit(w)->setText("1000");
        bool shown = false, proceed_enabled = true;
        test::on_next_dialog([&](QDialog* dialog) {
            shown = dialog->objectName() == "run progress";
            proceed_enabled = test::proceed_button(w)->isEnabled();
            QTest::mouseClick(test::proceed_button(w), Qt::LeftButton);
            w->proceed();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        w->proceed();
        QVERIFY(shown);
        QVERIFY(!proceed_enabled);
        QVERIFY(test::proceed_button(w)->isEnabled());
        QCOMPARE(test::results_grid(w), earlier);
        QCOMPARE(w->text_copy(), earlier_copy);
        QCOMPARE(fingerprint(session->data()), data_before);
        QCOMPARE(prompter->boxes.size(), size_t(0));
        QApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(test::results_grid(w), earlier);
    }

    // A run that fails, or is refused once the edits are read, leaves no rows: those of the
    // run before are not the results of its settings, and Copy, Print and Graph have
    // nothing to take.
    void aFailedRunLeavesNoRows() {
        open_and_run("fixture_a");
        TransitionWindow* w = open_transition();
        struct Case {
            const char* what;
            std::function<void()> change;
            QString message;
        };
        const std::vector<Case> cases = {
            {"a computing error",
             [&] {
                 test::model(w)->button(int(RecruitModel::ricker))->click();
                 test::b_edit(w)->setText("-1000000");
             },
             kComputingErrors},
            {"a factor not a number",
             [&] {
                 set_factors(w, {"1", "x"});
             },
             kIncorrectFactors},
        };
        for (const Case& c : cases) {
            test::model(w)->button(int(RecruitModel::constant))->click();
            test::b_edit(w)->setText("0");
            set_factors(w, {"0.5", "1"});
            test::years_edit(w)->setText("5");
            w->proceed();
            QVERIFY(test::results_grid(w));
            QVERIFY(test::action(window.get(), "tool_copy")->isEnabled());

            c.change();
            prompter->boxes.clear();
            w->proceed();
            QCOMPARE(prompter->texts(), QStringList{c.message});
            QVERIFY2(!test::results_grid(w), c.what);
            QVERIFY2(w->text_copy().isEmpty(), c.what);
            QVERIFY2(!test::action(window.get(), "tool_copy")->isEnabled(), c.what);
            QVERIFY2(!test::action(window.get(), "tool_print")->isEnabled(), c.what);
            QVERIFY2(!graph(w), c.what);
            QCOMPARE(prompter->last(), QString(kNoGraphSource));
        }
    }

    // Keys and clicks that come after Cancel, while the run is still ending, are not taken
    // either: the window's fields keep their texts and no other run starts.
    void inputWhileACancelledRunEndsIsNotTaken() {
        open_and_run("hake_age");
        TransitionWindow* w = open_transition();
        set_factors(w, {"1", "1"});
        test::years_edit(w)->setText("10000");
        test::simulation(w)->button(1)->click();
        test::variance_edit(w)->setText("0.3");
        test::iterations_edit(w)->setText("1000");
        test::iterations_edit(w)->setFocus();
        bool shown = false, running = false;
        test::on_next_dialog([&](QDialog* dialog) {
            shown = dialog->objectName() == "run progress";
            QTest::keyClick(dialog, Qt::Key_Escape);
            running = !test::proceed_button(w)->isEnabled();
            QTest::keyClicks(test::iterations_edit(w), "5");
            QTest::keyClick(test::iterations_edit(w), Qt::Key_R, Qt::AltModifier);
            QTest::mouseClick(test::simulation(w)->button(0), Qt::LeftButton);
        });
        w->proceed();
        QVERIFY(shown);
        QVERIFY(running);
        QApplication::processEvents();
        QCOMPARE(test::iterations_edit(w)->text(), QString("1000"));
        QVERIFY(test::simulation(w)->button(1)->isChecked());
        QVERIFY(!test::results_grid(w));
        QCOMPARE(prompter->boxes.size(), size_t(0));
    }

    // A chart of many points shows the progress of its lines; cancelled, it leaves the
    // chart as it was.
    void aCancelledPlotLeavesTheChartAsItWas() {
        open_and_run("fixture_a");
        TransitionWindow* w = open_transition();
        set_factors(w, {"0.7", "1.3"});
        test::years_edit(w)->setText("10000");
        test::simulation(w)->button(1)->click();
        test::variance_edit(w)->setText("0.3");
        test::iterations_edit(w)->setText("2");
        w->proceed();
        // Its 50,007 rows scroll under their headings.
        ResultGrid* grid = test::results_grid(w);
        QVERIFY(grid);
        QCOMPARE(test::grid_rows(grid), 5 * 10000 + 7);
        QCOMPARE(test::grid_text(grid, 5 * 10000 + 6, 0), QString("10000"));
        QVERIFY(grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        GraphAssistant* a = graph(w);
        QVERIFY(a);
        test::check(a, 0);
        a->plot();
        SeriesChart* earlier = a->chart();
        QCOMPARE(earlier->chart()->series().size(), 3);
        // Every item with its limits: 30 lines of 10,000 points.
        for (int r = 0; r < test::series_list(a)->count(); ++r) test::check(a, r);
        bool shown = false;
        test::on_next_dialog([&](QDialog* dialog) {
            shown = dialog->objectName() == "run progress";
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        a->plot();
        QVERIFY(shown);
        QCOMPARE(a->chart(), earlier);
        QCOMPARE(earlier->chart()->series().size(), 3);
        QVERIFY(earlier->isVisible());
        QCOMPARE(a->findChildren<SeriesChart*>().size(), 1);
    }

    // A chart draws its lines piece by piece, as it shows them, and tells its progress; told
    // to stop, it is shown as it was.
    void aChartDrawsItsLinesStepByStep() {
        SeriesChart chart;
        chart.resize(600, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        std::vector<ChartSeries> lines(3);
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i <= 20000; ++i)
                lines[s].points.push_back({i / 2000.0L, (s + 2) * (1 + std::sin(i / 700.0L))});
        lines[1].points[5000].y = std::numeric_limits<long double>::quiet_NaN();  // a gap
        lines[2].bound = true;
        chart.fit_from_zero({&lines[0], &lines[1], &lines[2]});
        QPen dashed(Qt::blue);
        dashed.setStyle(Qt::DashLine);
        for (const ChartSeries& line : lines) chart.add_line(line, line.bound ? &dashed : nullptr);
        QApplication::processEvents();
        // The picture of the chart as the chart itself draws it.
        QImage drawn(chart.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            chart.scene()->render(&painter, QRectF(drawn.rect()), chart.chart()->geometry());
        }
        const QImage picture = chart.picture();
        QCOMPARE(picture, drawn);

        QImage page(800, 560, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        test::RecordingProgress progress;
        // At each step, when the windows may be painted, the chart is as it is shown.
        const QRectF shown = chart.chart()->geometry();
        bool as_shown = true;
        progress.at_report = [&] {
            as_shown = as_shown && chart.chart()->geometry() == shown;
            for (QAbstractSeries* s : chart.chart()->series())
                as_shown = as_shown && s->opacity() == 1;
        };
        chart.paint(painter, QRectF(page.rect()), &progress);
        QVERIFY(progress.complete_and_in_order());
        QVERIFY(as_shown);
        // The solid lines in pieces of a few thousand points.
        QVERIFY(progress.reports.size() > 2 * 20000 / 4096);

        test::RecordingProgress stopping(3);
        QVERIFY_THROWS_EXCEPTION(RunCancelled,
                                 chart.paint(painter, QRectF(page.rect()), &stopping));
        QCOMPARE(chart.chart()->geometry(), shown);
        QCOMPARE(chart.picture(), picture);
    }

    // A chart prints with its progress shown; Cancel there prints nothing and leaves no file
    // behind.
    void printingAChartCanBeCancelled() {
        test_helpers::TempDir dir("qel-print-chart");
        const QString pdf = QString::fromStdString((dir / "chart.pdf").string());
        const auto print_to_file = [&pdf](QDialog* dialog) {
            auto* file = dialog->findChild<QLineEdit*>("filename");
            QVERIFY(file);
            file->setText(pdf);
            dialog->accept();
        };
        // A picture that takes a second to draw, step by step.
        const auto slow = [](QPainter& painter, const QRectF& page, RunProgress* progress) {
            ProgressSteps steps(progress, 100);
            for (int i = 0; i < 100; ++i) {
                painter.drawLine(page.topLeft(), page.bottomRight() * (i / 100.0));
                QTest::qSleep(10);
                steps.step();
            }
        };
        QWidget parent;
        WidgetPrompter printing(&parent);
        bool shown = false;
        test::on_next_dialog([&](QDialog* dialog) {
            print_to_file(dialog);
            test::on_next_dialog([&shown](QDialog* progress) {
                shown = progress->objectName() == "run progress";
                progress->reject();
            });
        });
        QVERIFY(!printing.print_picture("Graph Assistant", slow));
        QVERIFY(shown);
        QVERIFY(!QFile::exists(pdf));

        test::on_next_dialog(print_to_file);
        QVERIFY(printing.print_picture("Graph Assistant", slow));
        QVERIFY(QFileInfo(pdf).size() > 0);

        // Cancel given after the last step, while the page is written out.
        QVERIFY(QFile::remove(pdf));
        const auto cancel_late = [&slow](QPainter& painter, const QRectF& page,
                                         RunProgress* progress) {
            slow(painter, page, progress);
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == "run progress");
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        };
        test::on_next_dialog(print_to_file);
        QVERIFY(!printing.print_picture("Graph Assistant", cancel_late));
        QVERIFY(!QFile::exists(pdf));
    }

    // The bottom axis of a chart against classes whose lower limits are whole, or against
    // years, has its ticks and labels on whole numbers only: no class or year lies between
    // two. The effort factor, and classes whose limits are not whole, keep their round
    // ticks, whatever the values.
    void bottomAxisOfWholeValuesHasWholeTicks() {
        enum class Source { full_results, deterministic, stochastic, ypr };
        struct Case {
            const char* what;
            const char* data;
            Source source;
            int count = 0;  // years of a transition, points of a yield per recruit
            std::function<void(AssessmentData&)> change;  // before the VPA
            QStringList labels;
        };
        const auto classes_from = [](ClassCode code, long double lower, long double width) {
            return [=](AssessmentData& d) {
                d.class_code = code;
                d.lo_limit = lower;
                d.class_int = width;
            };
        };
        const std::vector<Case> cases = {
            {"three ages from 0", "three_ages", Source::full_results, 0, {}, {"0", "1", "2"}},
            {"three ages from 10000",
             "three_ages",
             Source::full_results,
             0,
             classes_from(kAgeClasses, 10000, 1),
             {"10000", "10001", "10002"}},
            {"three 1 cm classes from 10 cm",
             "three_ages",
             Source::full_results,
             0,
             classes_from(kSizeClasses, 10, 1),
             {"10", "11", "12"}},
            {"half-year classes from 1.5",
             "three_ages",
             Source::full_results,
             0,
             classes_from(kAgeClasses, 1.5L, 0.5L),
             {"1.6", "1.8", "2", "2.2", "2.4"}},
            {"14 classes of 6 cm", "hake", Source::full_results, 0, {}, {"20", "40", "60", "80"}},
            {"2 years", "three_ages", Source::deterministic, 2, {}, {"0", "1", "2"}},
            {"12 years", "three_ages", Source::deterministic, 12, {}, {"0", "5", "10"}},
            {"2 years, stochastic", "three_ages", Source::stochastic, 2, {}, {"0", "1", "2"}},
            {"effort factor at 0, 1 and 2",
             "three_ages",
             Source::ypr,
             2,
             {},
             {"0", "0.5", "1", "1.5", "2"}},
        };
        QStringList wrong;  // the cases with other labels, and those labels
        for (const Case& c : cases) {
            stop();
            start({1100, 800});
            QVERIFY(session->open_data_file(test::fixture(QString(c.data) + ".dat")).ok);
            QVERIFY(session->open_parameter_file(test::fixture(QString(c.data) + ".ini")).ok);
            if (c.change) session->modify(c.change);
            window->run_standard_vpa();
            QVERIFY2(session->has_results(), c.what);
            QWidget* source = nullptr;
            if (c.source == Source::full_results) {
                source = window->open_full_results();
            } else if (c.source == Source::ypr) {
                YprOptions points;
                points.point_count = c.count;
                points.max_factor = 2;
                prompter->ypr_options.push_back(points);
                source = window->open_yield_per_recruit();
            } else {
                TransitionWindow* w = open_transition();
                set_factors(w, {"0.5"});
                test::years_edit(w)->setText(QString::number(c.count));
                if (c.source == Source::stochastic) {
                    test::simulation(w)->button(1)->click();
                    test::variance_edit(w)->setText("0.3");
                    test::iterations_edit(w)->setText("3");
                }
                w->proceed();
                source = w;
            }
            GraphAssistant* a = source ? graph(source) : nullptr;
            QVERIFY2(a, c.what);
            test::check(a, 0);
            a->plot();
            QVERIFY2(prompter->boxes.empty(), qPrintable(prompter->texts().join("; ")));
            const QStringList labels = bottom_labels(a->chart());
            if (labels != c.labels) wrong << QString("%1: %2").arg(c.what, labels.join(", "));
            expect_few_ticks(a->chart(), c.what);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    // Yield-per-recruit windows of points, each charted from its own points; the
    // reference points are no source, the factor on each gear alone is refused.
    void graphOfYieldPerRecruitPoints() {
        open_and_run("hake_age");  // two gears
        const auto options = [](YprAnalysis analysis, EffortScaling scaling, int points,
                                long double max_factor) {
            YprOptions o;
            o.analysis = analysis;
            o.scaling = scaling;
            o.point_count = points;
            o.max_factor = max_factor;
            return o;
        };
        prompter->ypr_options = {
            options(YprAnalysis::points, EffortScaling::all_gears, 10, 2),
            options(YprAnalysis::points, EffortScaling::inverse, 20, 1),
            options(YprAnalysis::points, EffortScaling::each_gear, 5, 1),
            options(YprAnalysis::reference_points, EffortScaling::all_gears, 200, 2)};
        QWidget* all = window->open_yield_per_recruit();
        QWidget* inverse = window->open_yield_per_recruit();
        QWidget* each = window->open_yield_per_recruit();
        QWidget* reference = window->open_yield_per_recruit();
        QVERIFY(all && inverse && each && reference);
        GraphAssistant* from_all = graph(all);
        GraphAssistant* from_inverse = graph(inverse);
        QVERIFY(from_all && from_inverse);
        QCOMPARE(test::prompt(from_all)->text(), QString(kPlotVsEffortFactor));
        QCOMPARE(test::series_list(from_all)->count(), 3 + 2);
        QCOMPARE(test::series_list(from_all)->item(4)->text(), QString("Y/R for gear 2"));
        for (GraphAssistant* a : {from_all, from_inverse}) {
            test::check(a, 0);
            a->plot();
        }
        const auto* line_all = static_cast<QXYSeries*>(from_all->chart()->chart()->series().at(0));
        const auto* line_inverse =
            static_cast<QXYSeries*>(from_inverse->chart()->chart()->series().at(0));
        QCOMPARE(line_all->count(), 11);
        QCOMPARE(line_all->at(10).x(), 2.0);
        QCOMPARE(line_inverse->count(), 21);
        QCOMPARE(line_inverse->at(20).x(), 1.0);
        // Y/R at the factor 1 of the first window, as its points table holds it.
        const ResultTable& t =
            table_named(static_cast<ResultWindow*>(all)->tables(), kYprPointsTable);
        QCOMPARE(line_all->at(5).y(), double(t.cell(6, *t.column_of(kYieldKey)).number()));

        prompter->boxes.clear();
        QVERIFY(!graph(each));
        QCOMPARE(prompter->last(), QString(kIndependentGears));
        QCOMPARE(prompter->boxes.back().kind, QString("information"));
        QVERIFY(!graph(reference));
        QCOMPARE(prompter->last(), QString(kNoGraphSource));
    }

    // However many series are checked, the legend names each of them whole, on the screen
    // as in the picture that Copy and Print put out.
    void legendNamesEverySeriesWhole() {
        open_and_run("hake_gears");
        GraphAssistant* a = graph(window->open_full_results());
        QVERIFY(a);
        QListWidget* items = test::series_list(a);
        for (int r = 0; r < items->count(); ++r) items->item(r)->setCheckState(Qt::Checked);
        a->plot();
        QApplication::processEvents();
        const QList<QAbstractSeries*> series = a->chart()->chart()->series();
        QCOMPARE(series.size(), items->count());
        for (const QSize size : {a->chart()->size(), QSize(1100, 770)}) {
            const std::vector<test::DrawnText> texts = test::texts_drawn(size, [&](QPainter& p) {
                a->chart()->paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
            });
            for (const QAbstractSeries* s : series) {
                const QString name = s->name().trimmed();
                const bool whole =
                    std::any_of(texts.begin(), texts.end(), [&](const test::DrawnText& t) {
                        return t.text.trimmed() == name && t.at.x() >= 0 &&
                               t.at.x() + t.width <= size.width();
                    });
                QVERIFY2(whole, qPrintable(QString("\"%1\" on %2 x %3")
                                               .arg(name)
                                               .arg(size.width())
                                               .arg(size.height())));
            }
        }
        // Nothing checked: the legend goes with the series.
        QStringList names;
        for (const QAbstractSeries* s : series) names << s->name().trimmed();
        for (int r = 0; r < items->count(); ++r) items->item(r)->setCheckState(Qt::Unchecked);
        a->plot();
        const QSize size = a->chart()->size();
        for (const test::DrawnText& t : test::texts_drawn(size, [&](QPainter& p) {
                 a->chart()->paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
             }))
            QVERIFY2(!names.contains(t.text.trimmed()), qPrintable(t.text));
    }

    // A Graph Assistant of many series tiled with three other windows, one above the
    // other, as short as a quarter of the frame, and as narrow as a third of it: its
    // chart keeps a plot area below its whole legend, its list shows a few items and
    // scrolls through the others, and the window scrolls to whatever it cannot show.
    void aSmallGraphAssistantKeepsEverythingWithinReach() {
        open_and_run("hake_age");
        TransitionWindow* w = open_transition();
        set_factors(w, {"1", "1"});
        test::simulation(w)->button(1)->click();
        w->proceed();
        GraphAssistant* a = graph(w);
        QVERIFY(a);
        QListWidget* items = test::series_list(a);
        QCOMPARE(items->count(), 10);
        for (int r = 0; r < items->count(); ++r) test::check(a, r);
        a->plot();
        window->open_general_info();
        window->open_summary();
        QMdiSubWindow* sub = test::sub_window_of(a);
        for (const char* command : {"tile_horizontal", "tile_vertical"}) {
            test::action(window.get(), command)->trigger();
            // The chart's least size follows its legend and axes as they are laid out.
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            QVERIFY2(sub->height() < 250 || sub->width() < 400,
                     qPrintable(
                         QString("%1: %2 x %3").arg(command).arg(sub->width()).arg(sub->height())));
            SeriesChart* chart = a->chart();
            const QSize size = chart->size();
            const QRectF plot = chart->chart()->plotArea();
            QVERIFY2(plot.height() >= 100 && plot.width() >= 100,
                     qPrintable(QString("%1: plot area %2 x %3")
                                    .arg(command)
                                    .arg(plot.width())
                                    .arg(plot.height())));
            // Every name of the legend, whole, above the plot area.
            int names = 0;
            for (const test::DrawnText& t : test::texts_drawn(size, [&](QPainter& p) {
                     chart->paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
                 })) {
                if (!t.text.contains("Y/R") && !t.text.contains("B/R") && !t.text.contains("95%"))
                    continue;
                ++names;
                QVERIFY2(t.at.y() > 0 && t.at.y() < plot.top() && t.at.x() >= 0 &&
                             t.at.x() + t.width <= size.width(),
                         qPrintable(QString("%1: \"%2\" at %3, %4")
                                        .arg(command, t.text)
                                        .arg(t.at.x())
                                        .arg(t.at.y())));
            }
            QCOMPARE(names, 30);
            // A few items in view; the list scrolls to the others.
            QVERIFY(items->viewport()->height() >= 4 * items->sizeHintForRow(0));
            // The window scrolls to what it cannot show.
            auto* scroll = a->findChild<QScrollArea*>();
            QVERIFY2(scroll, command);
            QWidget* content = scroll->widget();
            QVERIFY(content->isAncestorOf(chart) && content->isAncestorOf(items));
            QVERIFY(content->width() >= content->minimumSizeHint().width());
            QVERIFY(content->height() >= content->minimumSizeHint().height());
            QVERIFY(scroll->verticalScrollBar()->isVisible() ||
                    scroll->horizontalScrollBar()->isVisible());
            // A picture of another shape (Copy, Print) leaves the chart as it is shown.
            const QSize least = chart->minimumSize();
            chart->picture(QSize(1600, 300));
            QApplication::processEvents();
            QCOMPARE(chart->minimumSize(), least);
            QCOMPARE(chart->size(), size);
        }
        // At its own size, nothing scrolls.
        sub->resize(sub->sizeHint().expandedTo(a->sizeHint()));
        QApplication::processEvents();
        auto* scroll = a->findChild<QScrollArea*>();
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }

    // Copy puts the chart on the clipboard as a picture; Print prints it.
    void copyAndPrintAChart() {
        open_and_run("fixture_a");
        QWidget* full = window->open_full_results();
        GraphAssistant* a = graph(full);
        test::check(a, 15 + 2 * 2 - 1);  // Z
        a->plot();
        QApplication::processEvents();
        QCOMPARE(test::action(window.get(), "tool_copy")->toolTip(), QString("Copy graph"));
        QCOMPARE(test::action(window.get(), "tool_print")->toolTip(), QString("Print graph"));
        QGuiApplication::clipboard()->clear();
        window->copy_active();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.size(), a->chart()->size());
        window->print_active();
        QCOMPARE(prompter->printed_title, QString("Graph Assistant"));
        // The printed chart has its curve and texts: pixels of more than one colour.
        QVERIFY(!prompter->printed_picture.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < prompter->printed_picture.height(); y += 4)
            for (int x = 0; x < prompter->printed_picture.width(); x += 4)
                colours.insert(prompter->printed_picture.pixel(x, y));
        QVERIFY(colours.size() > 3);
        // On the shape of the page, the chart takes the whole of it.
        QCOMPARE(a->chart()->picture(QSize(300, 200)).size(), QSize(300, 200));

        activate(full);
        QCOMPARE(test::action(window.get(), "tool_copy")->toolTip(), QString("Copy Data"));
    }
};

}  // namespace qel

QTEST_MAIN(qel::ChartWindowsTest)
#include "chart_windows_test.moc"
