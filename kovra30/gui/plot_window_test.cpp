/*
 * Qt Test cases for PlotWindow, run over a fixed model of two survey series that has not been
 * fitted. Each case builds a fresh Window fixture, shows it where painting matters, and drives it
 * through its tab widgets, index list and buttons via the testing helpers. RecordingOutput stands
 * in for the window's output, so that Save, Print and Copy can be checked by the plot name and
 * picture each one sends. The cases cover the first page shown, the "All" choice, centred scaling
 * of a page, the full tab-to-plot-name table, output, plot failures and closing.
 */
#include "gui/plot_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "model/missing.h"
#include "testing/gui/drawing.h"
#include "testing/gui/plot_window_controls.h"
#include "testing/model_shape.h"
#include "testing/picture_inspection.h"

namespace kovra::gui {

namespace {

namespace id = plot_window_control;
using testing::button;
using testing::index_list;
using testing::page_groups;

// Two series over ages 1..3 and years 2000..2004, not yet fitted.
DataModel two_series() {
    DataModel dm;
    testing::allocate_model(dm, {.surveys = 2,
                                 .first_age = 1,
                                 .last_age = 3,
                                 .first_year = 2000,
                                 .last_year = 2004,
                                 .retro_years = 1});
    for (int s = 1; s <= 2; ++s) {
        dm.survey_names(s) = s == 1 ? "First survey" : "Second survey";
        dm.survey_first_age(s) = 1, dm.survey_last_age(s) = 3;
        dm.survey_first_year(s) = 2000, dm.survey_num_years(s) = 5;
        for (int a = 1; a <= 3; ++a)
            for (int y = 2000; y <= 2004; ++y)
                dm.survey(s, a, y) = 0.5 + 0.1 * a * s + 0.02 * y - 40;
    }
    // Every regression's x values are set to kMissing. The residual and summary checks below
    // expect the "Model not yet fitted." notice in this state.
    dm.age_regressions.view().for_each([](AgeRegression& r) { r.x_values.fill(kMissing); });
    return dm;
}

// The texts of a picture, as Qt compares them.
QStringList text_list(const picture::Picture& p) {
    QStringList t;
    for (const std::string& text : testing::texts(p)) t << QString::fromStdString(text);
    return t;
}

// Records what the window sends to its output.
struct RecordingOutput : PlotOutput {
    struct Call {
        QString what;
        std::string plot_name;
        picture::Picture picture;
    };
    std::vector<Call> calls;

    void save(QWidget*, std::string_view name, const picture::Picture& p) override {
        calls.push_back({"save", std::string(name), p});
    }
    void print(QWidget*, std::string_view name, const picture::Picture& p) override {
        calls.push_back({"print", std::string(name), p});
    }
    void copy(QWidget*, std::string_view name, const picture::Picture& p) override {
        calls.push_back({"copy", std::string(name), p});
    }
};

// A plot window over two_series(), recording what it sends to its output.
struct Window {
    // Members are built in the order they are declared: data is made from dm, and w is made from
    // data and output only once both exist.
    DataModel dm = two_series();
    plot::PlotData data = plot::plot_data(dm);
    RecordingOutput output;
    PlotWindow w{data, output};
};

// Returns whether the window was exposed within Qt Test's wait, so that a caller can wrap it in
// QVERIFY before looking at what was painted.
bool show(PlotWindow& w) {
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

}  // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void opensOnTheFirstPageForTheFirstSeries() {
        Window f;
        PlotWindow& w = f.w;
        QVERIFY(show(w));
        QCOMPARE(w.windowTitle(), QStringLiteral("KOVRA 3.0 "));
        QCOMPARE(page_groups(w)->tabText(page_groups(w)->currentIndex()),
                 QStringLiteral("Indices"));
        QCOMPARE(w.visible_page()->plot_name, "time series yearclass");
        // Three entries: one for each series, with "All" last at index 2.
        QCOMPARE(index_list(w)->count(), 3);
        QCOMPARE(index_list(w)->currentText(), QStringLiteral("First survey"));
        QCOMPARE(index_list(w)->itemText(2), QStringLiteral("All"));
        QVERIFY(!index_list(w)->isEditable());
        const testing::Drawing shown = testing::drawing_of(*w.visible_picture());
        QVERIFY(shown.text_list().contains("First survey"));
        QVERIFY(!shown.text_list().contains("Second survey"));
        QCOMPARE(shown.frames(), 1);
    }

    void allRedrawsTheVisiblePageWithOnePanelPerSeries() {
        Window f;
        PlotWindow& w = f.w;
        QVERIFY(show(w));
        // The counter is attached before the choice changes, so the wait below ends only on a
        // repaint that follows the switch to "All".
        testing::PaintCounter paints(*w.visible_picture());
        index_list(w)->setCurrentIndex(2);
        QTRY_VERIFY(paints.paints > 0);
        const testing::Drawing all = testing::drawing_of(*w.visible_picture());
        QCOMPARE(all.frames(), 2);
        QVERIFY(all.text_list().contains("First survey"));
        QVERIFY(all.text_list().contains("Second survey"));
        // Residuals for "All" before a fit: the notice alone.
        page_groups(w)->setCurrentIndex(2);
        QCOMPARE(w.visible_page()->plot_name, "residuals");
        QCOMPARE(testing::drawing_of(*w.visible_picture()).text_list(),
                 QStringList{"Model not yet fitted."});
    }

    // However the window is shaped, the page keeps its own shape: as large as the field
    // allows, centred, its frame and title neither stretched nor squeezed.
    void thePageKeepsItsShapeCentredInAFieldOfAnyShape() {
        Window f;
        const int first_series = 1;
        // Draws the first page for series 1 straight into a widget, outside any window, so that
        // only the widget's size changes between measurements.
        PlotPicture field(plot::plot_pages().front(), f.data, first_series);
        auto frame_and_title = [&](QSize size) {
            field.resize(size);
            const testing::Drawing d = testing::drawing_of(field);
            QRectF frame, title;
            for (const QPolygonF& p : d.polylines)
                if (p.size() == 5 && p.first() == p.last()) frame = p.boundingRect();
            for (const auto& t : d.texts)
                if (t.text == "First survey") title = t.ink;
            return std::pair{frame, title};
        };
        // The page's own shape, 1.49 wide to 1 high.
        const auto [frame, title] = frame_and_title(QSize(745, 500));
        QVERIFY(!frame.isEmpty() && !title.isEmpty());
        const struct {
            QSize size;
            qreal scale;
            QPointF offset;
        } cases[] = {
            {{1490, 500}, 1.0, {372.5, 0}},  // wide
            {{745, 1000}, 1.0, {0, 250}},    // tall
            {{1490, 1000}, 2.0, {0, 0}},
            {{2235, 1000}, 2.0, {372.5, 0}},
        };
        // All four edges must lie within `tolerance` pixels. The cases use 1.0 to allow for
        // rounding when placing a scaled page.
        auto near = [](const QRectF& a, const QRectF& b, qreal tolerance) {
            return std::abs(a.left() - b.left()) <= tolerance &&
                   std::abs(a.top() - b.top()) <= tolerance &&
                   std::abs(a.right() - b.right()) <= tolerance &&
                   std::abs(a.bottom() - b.bottom()) <= tolerance;
        };
        for (const auto& c : cases) {
            const auto [shown_frame, shown_title] = frame_and_title(c.size);
            const QRectF expected(frame.topLeft() * c.scale + c.offset, frame.size() * c.scale);
            QVERIFY2(
                near(shown_frame, expected, 1.0),
                qPrintable(QStringLiteral("%1 x %2").arg(c.size.width()).arg(c.size.height())));
            // The title's ink keeps its proportions, whatever hinting does to a pixel.
            QVERIFY(std::abs(shown_title.width() / shown_title.height() -
                             title.width() / title.height()) <
                    0.1 * title.width() / title.height());
        }
    }

    void everyTabShowsThePageThatOutputNames() {
        Window f;
        PlotWindow& w = f.w;
        const QList<QStringList> expected = {
            {"Indices", "YC time-series", "time series yearclass"},
            {"Indices", "Log YC time-series", "log time series yearclass"},
            {"Indices", "Time-series", "time series year"},
            {"Indices", "Log time-series", "log time series year"},
            {"Indices", "Regressions", "age regressions"},
            {"Indices", "Cohorts", "cohorts"},
            {"Model fits", "Year effects", "year effects"},
            {"Model fits", "Age effects", "age effects"},
            {"Model fits", "Cohort effects", "cohort effects"},
            {"Model fits", "Mean Z", "mean z"},
            {"Model fits", "SSB", "ssb"},
            {"Model fits", "TSB", "tsb"},
            {"Model fits", "Recruitment", "recruitment"},
            {"Model fits", "Summary", "summary"},
            {"Diagnostics", "Residuals", "residuals"},
            {"Retrospective", "Year effects", "retro year effects"},
            {"Retrospective", "Age effects", "retro age effects"},
            {"Retrospective", "Cohort effects", "retro cohort effects"},
            {"Retrospective", "Mean Z", "retro mean z"},
            {"Retrospective", "SSB", "retro ssb"},
            {"Retrospective", "TSB", "retro tsb"},
            {"Retrospective", "Recruitment", "retro recruitment"},
            {"Retrospective", "Summary", "retro summary"},
        };
        QList<QStringList> shown;
        // Walks every group and then every page in it, so the order of `shown` is the order of the
        // tabs; a tab moved or renamed changes the comparison.
        for (int g = 0; g < page_groups(w)->count(); ++g) {
            page_groups(w)->setCurrentIndex(g);
            auto* pages = qobject_cast<QTabWidget*>(page_groups(w)->currentWidget());
            for (int p = 0; p < pages->count(); ++p) {
                pages->setCurrentIndex(p);
                shown << QStringList{page_groups(w)->tabText(g), pages->tabText(p),
                                     QString::fromUtf8(w.visible_page()->plot_name.data(),
                                                       w.visible_page()->plot_name.size())};
            }
        }
        QCOMPARE(shown, expected);
        // The summary page draws its four plots, each with its notice before a fit.
        QCOMPARE(text_list(w.picture(*w.visible_page())).size(), 4);
    }

    void outputButtonsSendTheVisiblePageForTheIndexChoice() {
        Window f;
        PlotWindow& w = f.w;
        QVERIFY(show(w));
        // Index 1 is the second series. Group 0, page 2 is "Time-series", whose plot name is "time
        // series year".
        index_list(w)->setCurrentIndex(1);
        page_groups(w)->setCurrentIndex(0);
        qobject_cast<QTabWidget*>(page_groups(w)->currentWidget())->setCurrentIndex(2);
        for (QPushButton* b : {button(w, id::save), button(w, id::print), button(w, id::copy)})
            b->click();
        QCOMPARE(f.output.calls.size(), std::size_t(3));
        QCOMPARE(f.output.calls[0].what, QStringLiteral("save"));
        QCOMPARE(f.output.calls[1].what, QStringLiteral("print"));
        QCOMPARE(f.output.calls[2].what, QStringLiteral("copy"));
        for (const auto& call : f.output.calls) {
            QCOMPARE(call.plot_name, std::string("time series year"));
            QVERIFY(text_list(call.picture).contains("Second survey"));
            QVERIFY(!text_list(call.picture).contains("First survey"));
        }
        // The Summary page goes out whole, its four quadrants in one picture.
        page_groups(w)->setCurrentIndex(1);
        // Group 1, page 7 is "Summary" among the model-fit pages.
        qobject_cast<QTabWidget*>(page_groups(w)->currentWidget())->setCurrentIndex(7);
        button(w, id::save)->click();
        QCOMPARE(f.output.calls.back().plot_name, std::string("summary"));
        QCOMPARE(text_list(f.output.calls.back().picture).size(), 4);
        QVERIFY(w.isVisible());
        QVERIFY(button(w, id::save)->isDefault());
    }

    // A plot routine that fails (here: the series names are gone) leaves its page blank,
    // says so once in the window's failed(), and so do Save, Print and Copy, which send
    // nothing; once the plot draws again the window goes on as before.
    void aPlotThatFailsIsToldAndTheWindowGoesOn() {
        Window f;
        PlotWindow& w = f.w;
        QStringList failures;
        connect(&w, &PlotWindow::failed, [&failures](const QString& what) { failures << what; });
        const std::vector<std::string> names = f.data.survey_names;
        f.data.survey_names.clear();
        QVERIFY(show(w));
        // The failure is reported when the page first paints, so the test waits for it rather than
        // checking at once.
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(failures[0].startsWith("The plot \"time series yearclass\" cannot be drawn:\n"));
        QVERIFY(testing::drawing_of(*w.visible_picture()).texts.empty());
        // A further repaint must not report again: the count stays at 1.
        w.visible_picture()->repaint();
        QTest::qWait(20);
        QCOMPARE(failures.size(), 1);
        for (QPushButton* b : {button(w, id::save), button(w, id::print), button(w, id::copy)})
            b->click();
        // One for the failed paint plus one for each of the three buttons, in the order clicked.
        QCOMPARE(failures.size(), 4);
        const char* done[] = {"saved", "printed", "copied"};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(
                failures[i + 1].startsWith(
                    QString("The plot \"time series yearclass\" cannot be %1:\n").arg(done[i])),
                qPrintable(failures[i + 1]));
        QVERIFY(f.output.calls.empty());
        // The names are put back in f.data itself, and the next drawing and Copy go through as
        // normal.
        f.data.survey_names = names;
        QVERIFY(testing::drawing_of(*w.visible_picture()).text_list().contains("First survey"));
        button(w, id::copy)->click();
        QCOMPARE(f.output.calls.size(), std::size_t(1));
        QVERIFY(w.isVisible());
    }

    void closeEscapeAndTheCloseBoxAllCloseTheWindow() {
        Window f;
        PlotWindow& w = f.w;
        QVERIFY(show(w));
        button(w, id::close)->click();
        QVERIFY(!w.isVisible());
        QVERIFY(show(w));
        // Escape hides the window as Close does. show() is called again first, so each path starts
        // from a visible window.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(show(w));
        // close() returns true when the window accepts the close.
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        QVERIFY(f.output.calls.empty());
    }
};

}  // namespace kovra::gui

// QTEST_MAIN supplies main(), with the Qt application the widgets need. The moc include is
// required because the test class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(kovra::gui::PlotWindowTest)
#include "plot_window_test.moc"
