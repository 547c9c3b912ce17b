// The analysis windows as a user drives them through the main window: yield per recruit
// with its options dialog, sensitivity, and the size-to-age conversion.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QtTest>
#include <array>
#include <filesystem>

#include "dataset/messages.h"
#include "gui/main_window.h"
#include "gui/prompter.h"
#include "gui/result_grid.h"
#include "gui/sensitivity_window.h"
#include "gui/text_pages.h"
#include "gui/ypr_options_dialog.h"
#include "gui/ypr_window.h"
#include "session/number_text.h"
#include "temp_dir.h"
#include "testing/main_window_harness.h"
#include "testing/modal_dialogs.h"
#include "testing/overlapping_parts.h"
#include "testing/painted_texts.h"
#include "testing/process_memory.h"
#include "testing/same_bits.h"
#include "testing/window_parts.h"

namespace qel {

using test::fixture;
using test::same_bits;

namespace {

// The fields of the data set, parameters and VPA results, that differ between a and b.
QStringList differences(const AssessmentData& a, const AssessmentData& b) {
    QStringList out;
    const auto scalar = [&](const char* name, long double x, long double y) {
        if (x != y) out << name;
    };
    scalar("Linf", a.Linf, b.Linf);
    scalar("k", a.k, b.k);
    scalar("t0", a.t0, b.t0);
    scalar("a", a.a, b.a);
    scalar("b", a.b, b.b);
    scalar("Fterm", a.Fterm, b.Fterm);
    const std::pair<const char*, Vector AssessmentData::*> vectors[] = {
        {"M", &AssessmentData::M},
        {"maturity", &AssessmentData::maturity},
        {"gear_factor", &AssessmentData::gear_factor},
        {"age_limit", &AssessmentData::age_limit},
        {"length_limit", &AssessmentData::length_limit},
        {"weight_limit", &AssessmentData::weight_limit},
        {"mean_age", &AssessmentData::mean_age},
        {"mean_length", &AssessmentData::mean_length},
        {"mean_weight", &AssessmentData::mean_weight},
        {"N", &AssessmentData::N},
        {"Z", &AssessmentData::Z},
        {"F", &AssessmentData::F},
        {"class_catch", &AssessmentData::class_catch},
        {"duration", &AssessmentData::duration}};
    for (const auto& [name, field] : vectors)
        if (!same_bits(a.*field, b.*field)) out << name;
    const std::pair<const char*, Matrix AssessmentData::*> matrices[] = {
        {"frequency", &AssessmentData::frequency},
        {"F_gear", &AssessmentData::F_gear},
        {"raised_catch", &AssessmentData::raised_catch}};
    for (const auto& [name, field] : matrices)
        if (!same_bits(a.*field, b.*field)) out << name;
    return out;
}

YprOptions ypr(YprAnalysis analysis, PerRecruitWeights weights, EffortScaling scaling, int points,
               long double max_factor) {
    return {analysis, weights, scaling, points, max_factor};
}

// Every cell of every grid of `window` shows the text of its table's cell.
void expect_grids_show_tables(const ResultWindow& window) {
    int grids = 0;
    for (const ResultGrid* grid : window.findChildren<ResultGrid*>()) {
        const ResultTable& t = table_named(window.tables(), grid->objectName().toStdString());
        QCOMPARE(test::grid_rows(grid), t.rows());
        for (int r = 0; r < t.rows(); ++r)
            for (int c = 0; c < t.columns(); ++c)
                QCOMPARE(test::grid_text(grid, r, c), cell_text(t.cell(r, c)));
        ++grids;
    }
    QCOMPARE(grids, static_cast<int>(window.tables().size()));
}

// Presses Escape in the progress dialog of a run once it shows; `shown` says it did.
void escape_when_progress_shows(bool& shown) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "run progress") return;
        timer->stop();
        timer->deleteLater();
        shown = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    timer->start(10);
}

}  // namespace

class AnalysisWindowsTest : public QObject, test::MainWindowHarness {
    Q_OBJECT

  private slots:
    void init() { start({1000, 800}); }
    void cleanup() { stop(); }

    void optionsDialogRefusesWhatMakesNoAnalysis() {
        YprOptionsDialog one_gear(1);
        QCOMPARE(test::factor_group(&one_gear)->buttons().size(), 2);
        YprOptionsDialog dialog(2);
        QCOMPARE(test::factor_group(&dialog)->buttons().size(), 3);
        dialog.show();
        // The series of points is chosen, with the number of points in its caption.
        QCOMPARE(test::select_group(&dialog)->checkedButton()->text(), QString("200 points"));
        QVERIFY(test::factor_box(&dialog)->isVisible());
        test::points_edit(&dialog)->setText("50");
        QCOMPARE(test::select_group(&dialog)->checkedButton()->text(), QString("50 points"));
        test::select_group(&dialog)->button(int(YprAnalysis::reference_points))->click();
        QVERIFY(!test::factor_box(&dialog)->isVisible());
        test::select_group(&dialog)->button(int(YprAnalysis::points))->click();
        QVERIFY(test::factor_box(&dialog)->isVisible());

        test::MessageBoxes boxes(QMessageBox::Warning);
        QStringList& messages = boxes.texts;
        struct Case {
            QString points, max_factor, message;
            QLineEdit* faulty;
        };
        YprOptions refused;
        refused.point_count = 0;
        const std::string no_points = check_ypr_options(refused, 2);
        refused.point_count = 200;
        refused.max_factor = 0;
        const std::string no_factor = check_ypr_options(refused, 2);
        refused.point_count = kMaxYprPoints + 1;
        const std::string too_many = check_ypr_options(refused, 2);
        const Case cases[] = {
            {"0", "2", QString::fromStdString(no_points), test::points_edit(&dialog)},
            {"-3", "2", QString::fromStdString(no_points), test::points_edit(&dialog)},
            {"", "2", kPointsNotWhole, test::points_edit(&dialog)},
            {"2.5", "2", kPointsNotWhole, test::points_edit(&dialog)},
            {"abc", "2", kPointsNotWhole, test::points_edit(&dialog)},
            // beyond the range of an int: too many, not "no whole number"
            {"9999999999", "2", QString::fromStdString(too_many), test::points_edit(&dialog)},
            {"-9999999999", "2", QString::fromStdString(no_points), test::points_edit(&dialog)},
            {"200", "0", QString::fromStdString(no_factor), test::max_factor_edit(&dialog)},
            {"200", "-1", QString::fromStdString(no_factor), test::max_factor_edit(&dialog)},
            {"200", "x", kMaxFactorNotNumber, test::max_factor_edit(&dialog)},
            {"200", "2,5", kMaxFactorNotNumber, test::max_factor_edit(&dialog)},
        };
        for (const Case& c : cases) {
            messages.clear();
            test::points_edit(&dialog)->setText(c.points);
            test::max_factor_edit(&dialog)->setText(c.max_factor);
            dialog.accept();
            QCOMPARE(messages, QStringList{c.message});
            QVERIFY2(dialog.isVisible(), qPrintable(c.points + " " + c.max_factor));
            QCOMPARE(dialog.focusWidget(), c.faulty);
        }
        // Accepted: the options as chosen.
        test::weight_group(&dialog)->button(2)->click();
        test::factor_group(&dialog)->button(2)->click();
        test::points_edit(&dialog)->setText(" 40 ");
        test::max_factor_edit(&dialog)->setText("1.5");
        messages.clear();
        dialog.accept();
        QVERIFY(messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const YprOptions o = *dialog.options();
        QCOMPARE(o.analysis, YprAnalysis::points);
        QCOMPARE(o.weights, PerRecruitWeights::vpa_means);
        QCOMPARE(o.scaling, EffortScaling::inverse);
        QCOMPARE(o.point_count, 40);
        QCOMPARE(double(o.max_factor), 1.5);
    }

    // Two windows side by side, each with its own options and rows; the data set is the
    // VPA's after each analysis.
    void yprWindowsKeepTheirOwnContent() {
        open_and_run("hake_gears");
        const AssessmentData vpa = session->data();
        QVERIFY(!window->open_yield_per_recruit());  // the dialog cancelled
        QCOMPARE(mdi_area()->subWindowList().size(), 0);

        prompter->ypr_options = {ypr(YprAnalysis::reference_points, PerRecruitWeights::initial,
                                     EffortScaling::all_gears, 200, 2),
                                 ypr(YprAnalysis::points, PerRecruitWeights::calculated,
                                     EffortScaling::each_gear, 20, 1.5L)};
        auto* reference = qobject_cast<YprWindow*>(window->open_yield_per_recruit());
        QVERIFY(reference);
        QCOMPARE(differences(session->data(), vpa), QStringList());
        const QString reference_copy = reference->text_copy();
        auto* points = qobject_cast<YprWindow*>(window->open_yield_per_recruit());
        QVERIFY(points);
        QCOMPARE(differences(session->data(), vpa), QStringList());
        QVERIFY(prompter->boxes.empty());
        window->tile_vertical();

        // The first window is as it was made, with initial weights.
        QCOMPARE(reference->text_copy(), reference_copy);
        QVERIFY(reference_copy.contains("\nF(0.1)\t"));
        QVERIFY(reference_copy.contains("Initial wt."));
        QCOMPARE(points->pages()->count(), 2);
        QCOMPARE(points->pages()->tabText(1), QString("Y/R Gear2"));
        QVERIFY(points->text_copy().contains("Calc. Mean wt.\t20\t0.075\t1.500"));
        for (const YprWindow* w : {reference, points}) expect_grids_show_tables(*w);

        // Copy and Print put out the active window's text copy; the graph assistant takes
        // the points only, and not those of the factor on each gear alone.
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), points->text_copy());
        QVERIFY(!window->graph_active());
        QCOMPARE(prompter->texts(), QStringList{kIndependentGears});
        prompter->boxes.clear();
        activate(reference);
        window->print_active();
        QCOMPARE(prompter->printed_title, QString("YPR"));
        QCOMPARE(prompter->printed_text, reference_copy);
        window->graph_active();
        QCOMPARE(prompter->texts(), QStringList{kNoGraphSource});

        // A later VPA with other parameters changes neither window.
        session->modify([](AssessmentData& d) { d.Fterm = 0.7L; });
        window->run_standard_vpa();
        QCOMPARE(reference->text_copy(), reference_copy);
    }

    void yprFailureIsToldAndPutsTheDataSetBack() {
        // No natural mortality: without fishing nothing dies.
        open_and_run("fixture_b");
        const AssessmentData vpa = session->data();
        prompter->ypr_options = {YprOptions{}};
        QVERIFY(!window->open_yield_per_recruit());
        QCOMPARE(prompter->boxes.size(), size_t(1));
        QCOMPARE(prompter->boxes[0].text, QString(kComputingErrors));
        QCOMPARE(prompter->boxes[0].help_context, int(kHelpDataSet));
        QCOMPARE(mdi_area()->subWindowList().size(), 0);
        QCOMPARE(differences(session->data(), vpa), QStringList());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Many points take long: the run shows its progress, and Escape cancels it. No window
    // opens, nothing is told, and the data set is the VPA's.
    void aCancelledYprRunOpensNoWindow() {
        open_and_run("hake_gears");
        const AssessmentData vpa = session->data();
        prompter->ypr_options = {ypr(YprAnalysis::points, PerRecruitWeights::calculated,
                                     EffortScaling::all_gears, kMaxYprPoints, 2)};
        bool shown = false;
        escape_when_progress_shows(shown);
        QVERIFY(!window->open_yield_per_recruit());
        QVERIFY(shown);
        QCOMPARE(mdi_area()->subWindowList().size(), 0);
        QVERIFY(prompter->boxes.empty());
        QCOMPARE(differences(session->data(), vpa), QStringList());
        QCOMPARE(session->data().pr_YR, vpa.pr_YR);
        QVERIFY(!QApplication::overrideCursor());
    }

    void sensitivityRunsAndRefuses() {
        open_and_run("hake");
        auto* sensitivity = qobject_cast<SensitivityWindow*>(window->open_sensitivity());
        QVERIFY(sensitivity);
        const AssessmentData before = session->data();
        QPlainTextEdit* text = test::result_text(sensitivity);
        const QString opening = text->toPlainText();
        QVERIFY(opening.startsWith("Parameters \tY/R        \t"));
        // Every parameter checked; the list stays enabled until a mode is clicked, and the
        // automatic mode then disables it.
        QCOMPARE(test::parameter_list(sensitivity)->count(), 8);
        QVERIFY(test::parameter_list(sensitivity)->isEnabled());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(test::parameter_list(sensitivity)->item(i)->checkState(), Qt::Checked);
        test::mode_group(sensitivity)->button(1)->click();
        QVERIFY(!test::parameter_list(sensitivity)->isEnabled());

        // A factor that is no number in the user's conventions changes nothing.
        for (const QString& factor : {QString("abc"), QString("0,1"), QString()}) {
            test::factor_edit(sensitivity)->setText(factor);
            sensitivity->proceed();
            QCOMPARE(prompter->texts().last(), QString(kEnterProportion));
            QCOMPARE(text->toPlainText(), opening);
        }
        QCOMPARE(sensitivity->focusWidget(), test::factor_edit(sensitivity));

        // Combinations need two parameters; "k" and "M" give four lines after the base.
        test::mode_group(sensitivity)->button(2)->click();
        QListWidget* list = test::parameter_list(sensitivity);
        QVERIFY(list->isEnabled());
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Checked);
        test::factor_edit(sensitivity)->setText("0.1");
        sensitivity->proceed();
        QCOMPARE(prompter->texts().last(), QString(kCheckTwoParameters));
        QCOMPARE(text->toPlainText(), QString("Parameters\tY/R\tBiomass\tSSB\tY/R G. 1"));
        list->item(5)->setCheckState(Qt::Checked);
        const auto boxes = prompter->boxes.size();
        sensitivity->proceed();
        QCOMPARE(prompter->boxes.size(), boxes);
        QStringList lines = text->toPlainText().split('\n');
        QCOMPARE(lines.size(), 6);
        QStringList labels;
        for (const QString& line : lines.mid(1)) labels << line.section('\t', 0, 0);
        QCOMPARE(labels, (QStringList{"'oooooooo'", "'o-ooo-oo'", "'o-ooo+oo'", "'o+ooo-oo'",
                                      "'o+ooo+oo'"}));
        QCOMPARE(differences(session->data(), before), QStringList());
        QCOMPARE(text->toPlainText(), sensitivity->text_copy());
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), text->toPlainText());

        // Linf lowered by 40% lies below the last class: No stops the run after its
        // heading; Yes runs it, and the cases that fail are told.
        test::mode_group(sensitivity)->button(1)->click();
        test::factor_edit(sensitivity)->setText("0.4");
        prompter->answers = {false, true};
        sensitivity->proceed();
        QCOMPARE(prompter->questions, QStringList{kLinfBelowLastClass});
        QCOMPARE(text->toPlainText(), QString("Parameters\tY/R\tBiomass\tSSB\tY/R G. 1"));
        sensitivity->proceed();
        lines = text->toPlainText().split('\n');
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines[2], QString("'-ooooooo'\t\t\t\t"));
        QCOMPARE(prompter->boxes.back().text, QString(kComputingErrors));
        QVERIFY(prompter->boxes.back().detail.contains("'-ooooooo'"));
        QCOMPARE(differences(session->data(), before), QStringList());
        QVERIFY(!QApplication::overrideCursor());

        // Another data set, with other gears and no results yet: the window refuses.
        QVERIFY(session->open_data_file(fixture("hake_gears.dat")).ok);
        const QString last = text->toPlainText();
        sensitivity->proceed();
        QCOMPARE(prompter->texts().last(), QString(kSensitivityDataSetChanged));
        QCOMPARE(text->toPlainText(), last);
    }

    // However small a window with a header above its pages is made (tiled with the other
    // windows, for instance), no control is drawn over another: what does not fit scrolls.
    // At the size it opens with, everything shows without scrolling.
    void headerAndPagesNeverOverlap() {
        open_and_run("hake");
        prompter->ypr_options = {ypr(YprAnalysis::points, PerRecruitWeights::calculated,
                                     EffortScaling::all_gears, 20, 2)};
        QWidget* const ypr_window = window->open_yield_per_recruit();
        auto* sensitivity = qobject_cast<SensitivityWindow*>(window->open_sensitivity());
        QVERIFY(ypr_window && sensitivity);
        sensitivity->proceed();
        for (QWidget* w : {ypr_window, static_cast<QWidget*>(sensitivity)}) {
            QMdiSubWindow* sub = test::sub_window_of(w);
            sub->showNormal();
            sub->adjustSize();
            QApplication::processEvents();
            const QString name = w->windowTitle();
            QVERIFY2(test::overlapping_parts(w).isEmpty(),
                     qPrintable(name + ":\n" + test::overlapping_parts(w).join('\n')));
            // The window as a whole does not scroll at that size.
            for (const QScrollArea* scroll :
                 w->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
                QVERIFY2(!scroll->horizontalScrollBar()->isVisibleTo(w), qPrintable(name));
                QVERIFY2(!scroll->verticalScrollBar()->isVisibleTo(w), qPrintable(name));
            }
            const QSize sizes[] = {{990, 110}, {990, 200}, {600, 150}, {300, 240}, {150, 60}};
            for (const QSize size : sizes) {
                sub->resize(size);
                QApplication::processEvents();
                const QString what =
                    QString("%1 at %2 x %3").arg(name).arg(size.width()).arg(size.height());
                QVERIFY2(sub->size() == size, qPrintable(what));
                const QStringList overlapping = test::overlapping_parts(w);
                QVERIFY2(overlapping.isEmpty(), qPrintable(what + ":\n" + overlapping.join('\n')));
            }
        }
    }

    // Parameters changed after the window opened, here by another parameter file: a run's
    // base line is of the parameters as they stand, as its cases are, so a factor of 0
    // gives lines equal to it.
    void sensitivityRunsOnTheParametersAsTheyStand() {
        test_helpers::TempDir dir("qel-sensitivity");
        open_and_run("hake");
        auto* sensitivity = qobject_cast<SensitivityWindow*>(window->open_sensitivity());
        QVERIFY(sensitivity);
        QFile hake(fixture("hake.ini"));
        QVERIFY(hake.open(QIODevice::ReadOnly));
        QByteArray parameters = hake.readAll();
        QVERIFY(parameters.contains("\n 0.50000"));  // the terminal F
        parameters.replace("\n 0.50000", "\n 0.80000");
        const QString other = QString::fromStdString((dir / "other.ini").string());
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(parameters);
        file.close();
        QVERIFY(session->open_parameter_file(other).ok);

        test::factor_edit(sensitivity)->setText("0");
        sensitivity->proceed();
        const QStringList lines = test::result_text(sensitivity)->toPlainText().split('\n');
        QCOMPARE(lines.size(), 18);
        for (const QString& line : lines.mid(2))
            QCOMPARE(line.section('\t', 1), lines[1].section('\t', 1));
    }

    // On paper the columns of a text copy line up: each run of tab-separated lines is a
    // table. Any other line is a paragraph, wrapped to the page. A long text runs over
    // pages, each holding what fits; a table wider than the page sets the whole text
    // smaller, so that it fits.
    void printedTextLinesUpItsColumnsOverPages() {
        const QImage paper(600, 400, QImage::Format_RGB32);  // measured on, not painted
        const QSizeF area(600, 400);
        const QFont font = QApplication::font();
        const QFontMetricsF metrics(font, &paper);
        // What each page puts on paper, page by page.
        const auto printed = [&paper](const TextPages& pages) {
            std::vector<std::vector<test::PaintedText>> out;
            for (int page = 0; page < pages.page_count(); ++page) {
                test::TextPage sheet(paper);
                QPainter painter(&sheet);
                pages.paint_page(painter, page);
                painter.end();
                out.push_back(sheet.texts);
            }
            return out;
        };
        const auto find = [](const std::vector<std::vector<test::PaintedText>>& pages,
                             const QString& text) {
            for (std::size_t page = 0; page < pages.size(); ++page)
                for (const test::PaintedText& t : pages[page])
                    if (t.text == text) return std::make_pair(static_cast<int>(page), t);
            qFatal("\"%s\" is not printed", qPrintable(text));
        };
        // Everything printed lies inside the page.
        const auto inside = [&](const std::vector<std::vector<test::PaintedText>>& pages) {
            for (const auto& page : pages)
                for (const test::PaintedText& t : page)
                    if (t.at.x() < 0 || t.at.x() + t.width > area.width() + 0.01 ||
                        t.at.y() > area.height())
                        return false;
            return true;
        };

        const TextPages short_text("VPA Results\na\tbb\nccc\td\n\nx\ty\tz", font, &paper, area);
        QCOMPARE(short_text.page_count(), 1);
        const auto short_pages = printed(short_text);
        const auto at = [&](const QString& text) { return find(short_pages, text).second; };
        // At its own size.
        QCOMPARE(at("VPA Results").width, metrics.horizontalAdvance("VPA Results"));
        QCOMPARE(at("a").at.x(), at("ccc").at.x());
        QCOMPARE(at("bb").at.x(), at("d").at.x());
        QVERIFY(at("bb").at.x() > at("ccc").at.x() + at("ccc").width);
        QVERIFY(at("ccc").at.y() > at("a").at.y());
        QCOMPARE(at("z").at.y(), at("x").at.y());
        // The empty line between.
        QVERIFY(at("x").at.y() > at("d").at.y() + metrics.lineSpacing());

        QString words;
        for (int word = 0; word < 60; ++word) words += "Catch ";
        const auto paragraph = printed(TextPages(words, font, &paper, area));
        QVERIFY(paragraph.front().size() > 2);  // its lines and the page's number
        QVERIFY(inside(paragraph));

        QString table = "Transition\n\nYear\tY/R\tB/R\n";
        for (int year = 0; year < 500; ++year) table += QString("%1\t0.113\t0.210\n").arg(year);
        const TextPages long_text(table, font, &paper, area);
        QVERIFY(long_text.page_count() > 5);
        int lines = 0;
        for (int page = 0; page < long_text.page_count(); ++page)
            lines += long_text.lines_on_page(page);
        QCOMPARE(lines, static_cast<int>(table.count('\n')) + 1);
        const auto long_pages = printed(long_text);
        QVERIFY(inside(long_pages));
        QCOMPARE(find(long_pages, "499").first, long_text.page_count() - 1);

        QString wide = "Gears";
        for (int gear = 0; gear < 40; ++gear) wide += "\t123456.789";
        const auto wide_pages = printed(TextPages(wide + "\n1\t2", font, &paper, area));
        QVERIFY(find(wide_pages, "Gears").second.width < metrics.horizontalAdvance("Gears"));
        QVERIFY(inside(wide_pages));
    }

    // The layout of a text keeps where its lines go, not each of its cells: a text of half a
    // million cells takes little more memory than the text, and its cells are placed as
    // its pages are painted.
    void aTextOfManyCellsIsLaidOutInLittleMemory() {
        const QImage paper(600, 400, QImage::Format_RGB32);
        QString text = "Catch in Numbers\n";
        const QString line = QString("1.50\t").repeated(999) + "1.50";
        for (int row = 0; row < 500; ++row) text += line + '\n';
        const double before = test::resident_bytes();
        const TextPages pages(text, QApplication::font(), &paper, QSizeF(600, 400));
        const double grown = test::resident_bytes() - before;
        QVERIFY2(grown < 20e6, qPrintable(QString("grew by %1 MB").arg(grown / 1e6)));
        QVERIFY(pages.page_count() >= 1);
        QImage page(600, 400, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        pages.paint_page(painter, 0);
        painter.end();
        bool inked = false;
        for (int y = 0; y < page.height() && !inked; ++y)
            for (int x = 0; x < page.width() && !inked; ++x)
                inked = page.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inked);
    }

    // A long text prints with its progress shown; Cancel there prints nothing and leaves
    // no file behind, and the next Print goes through.
    void printingALongTextCanBeCancelledAndAFailureIsTold() {
        test_helpers::TempDir dir("qel-print");
        const QString pdf = QString::fromStdString((dir / "table.pdf").string());
        QString text = "Transition\n\nYear\tY/R\tB/R\tSSB/R\n";
        for (int year = 0; year < 60000; ++year)
            text += QString("%1\t0.113\t0.210\t0.143\n").arg(year);
        const auto print_to_file = [&pdf](QDialog* dialog) {
            QVERIFY(qobject_cast<QPrintDialog*>(dialog));
            // The dialog's own field of the file name, which it reads on OK.
            auto* file = dialog->findChild<QLineEdit*>("filename");
            QVERIFY(file);
            file->setText(pdf);
            dialog->accept();
        };
        QWidget parent;
        WidgetPrompter prompter(&parent);

        test::on_next_dialog([&](QDialog* dialog) {
            print_to_file(dialog);
            test::on_next_dialog([](QDialog* progress) {
                QCOMPARE(progress->objectName(), QString("run progress"));
                progress->reject();
            });
        });
        QVERIFY(!prompter.print_text("Transition", text));
        QVERIFY(!QFile::exists(pdf));

        test::on_next_dialog(print_to_file);
        QVERIFY(prompter.print_text("Transition", text.left(2000)));
        QVERIFY(QFileInfo(pdf).size() > 0);

        // Cancelled over the file printed before, it leaves that file as it was.
        const std::string earlier = test_helpers::read_file(pdf.toStdString());
        test::on_next_dialog([&](QDialog* dialog) {
            print_to_file(dialog);
            test::on_next_dialog([](QDialog* progress) { progress->reject(); });
        });
        QVERIFY(!prompter.print_text("Transition", text));
        QCOMPARE(test_helpers::read_file(pdf.toStdString()), earlier);
        QCOMPARE(QDir(QString::fromStdString(dir.path().string())).count(), 3u);  // ., .., pdf

        // A file that cannot be written is told, not passed over.
        const QString folder =
            QString::fromStdString(dir.path().string()) + "/no such folder/x.pdf";
        QString told;
        test::on_next_dialog([&](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("filename")->setText(folder);
            dialog->accept();
            test::on_next_dialog([&told](QDialog* box) {
                told = qobject_cast<QMessageBox*>(box)->text();
                box->accept();
            });
        });
        QVERIFY(!prompter.print_text("Transition", text.left(2000)));
        QCOMPARE(told, QString(kCannotPrintTo) + folder);
    }

    void sizeToAgeWritesFilesThatOpenAsAnAgeDataSet() {
        test_helpers::TempDir dir("qel-size-to-age");
        const auto path = [&](const char* name) {
            return QString::fromStdString((dir / name).string());
        };
        open_and_run("hake");
        QVERIFY(test::action(window.get(), "size_to_age")->isEnabled());
        const AssessmentData before = session->data();
        prompter->files = {path("age.dat"), path("age.ini")};
        test::action(window.get(), "size_to_age")->trigger();
        QCOMPARE(prompter->save_titles, (QStringList{"Save data file", "Save parameter file"}));
        QVERIFY(prompter->boxes.empty());
        QCOMPARE(differences(session->data(), before), QStringList());

        Session ages;
        QVERIFY(ages.open_data_file(path("age.dat")).ok);
        QVERIFY(ages.open_parameter_file(path("age.ini")).ok);
        QCOMPARE(ages.data().class_code, kAgeClasses);
        QCOMPARE(ages.data().num_classes, 11);
        QVERIFY(ages.run_vpa(VpaMethod::standard).ok);

        // With t0 at −3 the sizes below age −2 fall in no age: the user is told how much of
        // the catch the ages hold, and both files are saved all the same.
        session->modify([](AssessmentData& d) { d.t0 = -3; });
        prompter->files = {path("young.dat"), path("young.ini")};
        prompter->save_titles.clear();
        test::action(window.get(), "size_to_age")->trigger();
        QCOMPARE(prompter->boxes.size(), size_t(1));
        QCOMPARE(prompter->boxes[0].kind, QString("information"));
        QVERIFY2(prompter->boxes[0].text.startsWith("The age classes hold 95"),
                 qPrintable(prompter->boxes[0].text));
        QCOMPARE(prompter->save_titles, (QStringList{"Save data file", "Save parameter file"}));
        QVERIFY(std::filesystem::exists(dir / "young.dat"));
        QVERIFY(std::filesystem::exists(dir / "young.ini"));
        prompter->boxes.clear();
        session->modify([&before](AssessmentData& d) { d.t0 = before.t0; });

        // A cancelled dialog writes nothing; the second is shown all the same.
        std::filesystem::remove(dir / "age.dat");
        std::filesystem::remove(dir / "age.ini");
        prompter->files = {QString(), path("age.ini")};
        window->convert_size_to_age();
        QVERIFY(!std::filesystem::exists(dir / "age.dat"));
        QVERIFY(std::filesystem::exists(dir / "age.ini"));
        // A folder that does not exist: the error names the file.
        prompter->files = {path("none/age.dat"), QString()};
        window->convert_size_to_age();
        QCOMPARE(prompter->boxes.size(), size_t(1));
        QCOMPARE(prompter->boxes[0].help_context, int(kHelpDataFile));

        // An age data set has nothing to convert.
        prompter->boxes.clear();
        QVERIFY(session->open_data_file(fixture("fixture_c.dat")).ok);
        QVERIFY(!test::action(window.get(), "size_to_age")->isEnabled());
        window->convert_size_to_age();
        QCOMPARE(prompter->texts(), QStringList{kSizeToAgeNeedsSizeClasses});
    }
};

}  // namespace qel

QTEST_MAIN(qel::AnalysisWindowsTest)
#include "analysis_windows_test.moc"
