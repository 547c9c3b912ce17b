// Where the dialogs that the program shows centred open: the series dialog, the plot
// window and the about box, over a main window that stands, as at start-up, at the top
// left of the screen, and over one the user has moved to the middle of it. And the series
// dialog on screens too small for it.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QtTest>
#include <set>

#include "gui/about_dialog.h"
#include "gui/kit/dialog_layout.h"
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
    void seriesDialogFitsTheScreen_data();
    void seriesDialogFitsTheScreen();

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

void DialogPlacementTest::seriesDialogFitsTheScreen_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("roomy");
    QTest::newRow("1280 x 1024, its own size") << 0 << true;
    QTest::newRow("1024 x 768, scrolled across") << 1 << false;
    QTest::newRow("800 x 450, scrolled both ways") << 2 << false;
}

// On a screen with room for it, the series dialog has its own size and nothing scrolls. On
// a smaller one it lies within the screen's available area, and every control can be
// reached: Tab brings each one wholly into view, and a refused OK shows its message and
// the field at fault.
void DialogPlacementTest::seriesDialogFitsTheScreen() {
    QFETCH(int, screen);
    QFETCH(bool, roomy);
    QScreen* on = QGuiApplication::screens().at(screen);
    const QRect room = on->availableGeometry();
    QWidget main;
    main.setGeometry(QRect(room.topLeft() + QPoint(0, 30), QSize(500, 60)));
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCOMPARE(main.screen(), on);

    lowestoft::SeriesDialog dialog(series_setup(), &main);
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    QVERIFY(room.contains(dialog.frameGeometry()));
    const QSize own = kit::DialogUnits(dialog.font()).rect(0, 0, 590, 279).size();
    QCOMPARE(dialog.size() == own, roomy);

    // All of a control shows, neither cut by the dialog's edges nor under a scroll bar.
    const auto shown_whole = [](const QWidget* control) {
        return control->isVisible() && control->visibleRegion() == QRegion(control->rect());
    };
    std::set<QString> reached;
    dialog.findChild<QWidget*>(QStringLiteral("1113"))->setFocus();  // at the top left
    for (int step = 0; step < 100; ++step) {
        QWidget* control = QApplication::focusWidget();
        QVERIFY2(shown_whole(control), qPrintable(control->objectName()));
        reached.insert(control->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The tuning series and its plus group, the biomass box (none), the five number fields
    // at the right, the plus group of the catch, lambda, the reference age, the
    // retrospective runs and OK.
    for (const char* id : {"1113", "1144", "1075", "1076", "1183", "1185", "1064", "1083", "1177",
                           "1014", "1017", "1019", "1"})
        QVERIFY2(reached.count(QString::fromLatin1(id)), id);

    auto* message = dialog.findChild<QWidget*>(QStringLiteral("message"));
    auto* last_year = dialog.findChild<QSpinBox*>(QStringLiteral("1185"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1"));
    dialog.findChild<QCheckBox*>(QStringLiteral("1113"))->setChecked(false);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(shown_whole(message));
    dialog.findChild<QCheckBox*>(QStringLiteral("1113"))->setChecked(true);

    dialog.findChild<QLineEdit*>(QStringLiteral("1014"))->setFocus();  // far from it
    last_year->findChild<QLineEdit*>()->setText(QStringLiteral("201"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(QApplication::focusWidget(), last_year);
    QVERIFY(shown_whole(last_year));
    QVERIFY(shown_whole(message));
}

}  // namespace kovra

// The tests need a screen larger than the dialogs, and screens smaller than the series
// dialog; the offscreen platform's own is 800 x 800, so it is given three: 1280 x 1024,
// 1024 x 768 and 800 x 450.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" TEST_DATA_DIR "/screens-1280x1024-1024x768-800x450.json");
    QApplication app(argc, argv);
    kovra::DialogPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_placement_test.moc"
