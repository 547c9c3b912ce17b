// Where the dialogs that the program shows centred open: the series dialog, the plot
// window and the about box, over a main window that stands, as at start-up, at the top
// left of the screen, and over one the user has moved to the middle of it.
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "gui/about_dialog.h"
#include "gui/kit/placement.h"
#include "gui/plot_window.h"
#include "gui/series_dialog.h"
#include "testing/model_shape.h"

namespace kovra {
namespace {

lowestoft::SeriesDialogSetup series_setup() {
    lowestoft::SeriesDialogSetup s;
    s.tuning = {{"Survey", 1, 5, 1990, 1999}};
    s.defaults.tuning_selected = {true};
    s.defaults.plus_group = {false};
    s.defaults.mean_f_first_age = 2;
    s.defaults.mean_f_last_age = 4;
    s.defaults.catch_first_age = 1;
    s.defaults.catch_last_age = 5;
    s.defaults.catch_first_year = 1990;
    s.defaults.catch_last_year = 1999;
    s.defaults.ref_age = 2;
    s.mean_f_ages = s.catch_ages = s.ref_ages = {1, 5};
    s.catch_years = {1990, 1999};
    return s;
}

struct NoOutput : gui::PlotOutput {
    void save(QWidget*, std::string_view, const picture::Picture&) override {}
    void print(QWidget*, std::string_view, const picture::Picture&) override {}
    void copy(QWidget*, std::string_view, const picture::Picture&) override {}
};

}  // namespace

class DialogPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void centredOnTheOwnerWhereItFitsElseOnTheScreen();
    void dialogsOpenCentred();

  private:
    QRect screen_;
};

void DialogPlacementTest::initTestCase() {
    screen_ = QGuiApplication::primaryScreen()->availableGeometry();
}

void DialogPlacementTest::centredOnTheOwnerWhereItFitsElseOnTheScreen() {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QSize frame;
        QRect owner;
        QPoint expected;
    };
    const Case cases[] = {
        // On an owner in the middle of the screen.
        {{400, 300}, {240, 212, 800, 600}, {440, 362}},
        // The main window as at start-up, a strip at the top left: on the screen.
        {{400, 300}, {0, 0, 504, 64}, {440, 362}},
        {{1100, 520}, {0, 0, 504, 64}, {90, 252}},
        // Near an edge, a dialog centred on the owner would reach beyond it.
        {{400, 300}, {1000, 900, 200, 100}, {440, 362}},
        // Larger than the screen: its top left corner.
        {{1400, 1100}, {0, 0, 504, 64}, {0, 0}},
        {{1400, 600}, {0, 0, 504, 64}, {0, 212}},
    };
    for (const Case& c : cases)
        QCOMPARE(kit::centred_position(c.frame, c.owner, screen), c.expected);
}

void DialogPlacementTest::dialogsOpenCentred() {
    DataModel dm;
    testing::allocate_model(dm, {.surveys = 1,
                                 .first_age = 1,
                                 .last_age = 3,
                                 .first_year = 2000,
                                 .last_year = 2004,
                                 .retro_years = 1});
    const plot::PlotData data = plot::plot_data(dm);
    NoOutput output;

    // The main window as at start-up, at the top left; then moved by the user to the
    // middle of the screen and made large.
    const QRect owners[] = {{0, 0, 500, 60}, {screen_.center().x() - 600, 120, 1200, 880}};
    for (const QRect& at : owners) {
        QWidget main;
        main.setGeometry(at);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const bool fits_owner_centre = at.width() > 500;

        lowestoft::SeriesDialog series(series_setup(), &main);
        gui::PlotWindow plot(data, output, &main);
        AboutDialog about("3.0 ", " 1 January 2024", QIcon(), &main);
        for (QWidget* dialog : std::initializer_list<QWidget*>{&series, &plot, &about}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const QRect frame = dialog->frameGeometry();
            QVERIFY2(screen_.contains(frame), qPrintable(dialog->windowTitle()));
            const QPoint centre =
                fits_owner_centre ? main.frameGeometry().center() : screen_.center();
            QVERIFY2((frame.center() - centre).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(dialog->windowTitle())
                                    .arg(frame.x())
                                    .arg(frame.y())
                                    .arg(frame.width())
                                    .arg(frame.height())));
            dialog->hide();
        }
    }
}

}  // namespace kovra

// The tests need a screen larger than the dialogs; the offscreen platform's own is
// 800 x 800, so it is given one of 1280 x 1024.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_DATA_DIR "/screen-1280x1024.json");
    QApplication app(argc, argv);
    kovra::DialogPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_placement_test.moc"
