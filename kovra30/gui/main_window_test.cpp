#include "main_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "about_dialog.h"
#include "find_dialog.h"
#include "menu_ids.h"
#include "report/output_file.h"
#include "temp_dir.h"
#include "testing/gui/drawing.h"
#include "testing/gui/qt_paths.h"
#include "testing/gui/scripted_dialogs.h"
#include "testing/gui/widgets.h"

using namespace kovra;
using kit::Answer;

namespace {

const QStringList kHeading = {"KOVRA 3.0 ", "---------", "",
                              "Run performed at 09:05:03 on 07/03/2001", ""};

// A started main window with scripted dialogs, a fixed clock and a recorded exit.
struct Harness {
    testing::ScriptedDialogs dialogs;
    std::vector<int> exits;
    kit::LocalDateTime now{2001, 3, 7, 9, 5, 3};
    MainWindow window{
        {dialogs, [this] { return now; }, [this](int s) { exits.push_back(s); }, "12 May 2024"}};

    Harness() { window.start(); }
    QStringList lines() const {
        return window.findChild<TextOutputWindow*>()->editor()->toPlainText().split('\n');
    }
};

// Part n of the main window's status bar, found by its name.
QLabel* status_part(const MainWindow& w, int n) {
    return testing::child<QLabel>(w, QStringLiteral("part%1").arg(n));
}

QAction* menu_action(QWidget* window, const QString& text) {
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

QString read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();

    void startsWithMenusStatusBarAndHeading();
    void entriesWithoutCommandsDoNothing();
    void selectWorkingDirectory();
    void clearTextWindowStartsAFreshHeading();
    void aboutBoxShowsVersionBuildDateAndTerms();
    void mainWindowExitDiscardsWithoutAsking();
    void textWindowExitAsksAboutUnsavedText_data();
    void textWindowExitAsksAboutUnsavedText();
    void failuresEndWithAnErrorStatus();
    void noSecondCommandWhileOneRuns();
    void findDialogWaitsWhileACommandRuns();

  private:
    test_helpers::TempDir home_{"kovra-home"};
    QString start_dir_;
};

void MainWindowTest::initTestCase() {
    start_dir_ = QDir::currentPath();
    qputenv("HOME", testing::qt_path(home_.path()).toLocal8Bit());
}

void MainWindowTest::cleanup() {
    QDir::setCurrent(start_dir_);
}

void MainWindowTest::startsWithMenusStatusBarAndHeading() {
    Harness h;
    MainWindow& w = h.window;
    QCOMPARE(w.windowTitle(), QString("KOVRA 3.0 "));
    QVERIFY(w.isVisible());
    QVERIFY(!w.command_context().model.data_loaded);
    QVERIFY(!w.command_context().model.model_fitted);

    // Analysis and Plot wait for a complete import; there is no KOVRA data file import.
    for (int id = menu_id::file; id <= menu_id::plot; ++id) {
        QAction* a = w.command_context().menus.action(id);
        if (!a) continue;
        const bool greyed =
            id == menu_id::analysis || id == menu_id::plot || id == menu_id::kovra_data_file;
        QCOMPARE(a->isEnabled(), !greyed);
    }
    const QString home = QDir::toNativeSeparators(testing::qt_path(home_.path()));
    QVERIFY(!w.statusBar()->findChild<QLabel*>("part5"));
    QCOMPARE(status_part(w, 1)->text(), QString("Working directory:"));
    QCOMPARE(status_part(w, 2)->text(), home);
    QCOMPARE(status_part(w, 3)->text(), QString("Filename:"));
    QCOMPARE(status_part(w, 4)->text(), QString());
    // The folder shows whole too, in part 4's room.
    QCOMPARE(testing::drawing_of(*status_part(w, 2)).text_list(), QStringList{home});
    QCOMPARE(status_part(w, 2)->toolTip(), QString());
    for (int part : {1, 3}) {  // the captions show whole in the 500-pixel window
        const QLabel* label = status_part(w, part);
        QVERIFY(label->width() >= label->sizeHint().width());
    }
    QCOMPARE(QDir::currentPath(), QDir(testing::qt_path(home_.path())).canonicalPath());

    TextOutputWindow* t = w.findChild<TextOutputWindow*>();
    QVERIFY(t && t->isVisible());
    QCOMPARE(t->windowTitle(), QString("KOVRA 3.0 : Text output"));
    QCOMPARE(h.lines(), kHeading);
    QVERIFY(t->is_modified());  // program output counts as unsaved text
    QVERIFY(!t->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(h.dialogs.boxes.empty());

    // The computations' questions carry the main window's title.
    h.dialogs.answers = {Answer::yes};
    QVERIFY(w.command_context().prompts.ask_yes_no("Do you wish to re-run from this point?"));
    QCOMPARE(h.dialogs.boxes.at(0).title, w.windowTitle());
}

void MainWindowTest::entriesWithoutCommandsDoNothing() {
    Harness h;
    // Popup titles, the greyed entry, unused ids, and the commands that are not
    // there yet: no text, no dialog, no change of the menus or the flags.
    const int ids[] = {40001, 40003, 40005, 40006, 40009, 40011,
                       40012, 40014, 40000, 40017, 0,     40016};
    for (int id : ids) h.window.dispatch(id);
    QCOMPARE(h.lines(), kHeading);
    QVERIFY(h.dialogs.boxes.empty());
    QVERIFY(h.dialogs.choosers.empty());
    QVERIFY(h.exits.empty());
    QVERIFY(!h.window.command_context().menus.action(menu_id::analysis)->isEnabled());
    QVERIFY(!h.window.command_context().menus.action(menu_id::plot)->isEnabled());
    QVERIFY(!h.window.command_context().model.data_loaded);
    QVERIFY(h.window.menuBar()->isEnabled());
}

void MainWindowTest::selectWorkingDirectory() {
    Harness h;
    const QString home = QDir::toNativeSeparators(testing::qt_path(home_.path()));
    const QString data = testing::qt_path(home_ / "data folder");
    QVERIFY(QDir().mkpath(data));

    // Cancel: nothing changes.
    h.dialogs.folders = {std::nullopt};
    h.window.dispatch(menu_id::select_working_directory);
    QCOMPARE(h.lines(), kHeading);
    QCOMPARE(status_part(h.window, 2)->text(), home);
    QCOMPARE(h.dialogs.choosers.at(0).title, QString("Select working directory"));
    QCOMPARE(h.dialogs.choosers.at(0).start, home);

    // OK: one line, the status bar and the current directory follow.
    h.dialogs.folders = {data};
    h.window.dispatch(menu_id::select_working_directory);
    const QStringList expected = kHeading.mid(0, 4) + QStringList{"Working directory: " + data, ""};
    QCOMPARE(h.lines(), expected);
    QCOMPARE(status_part(h.window, 2)->text(), data);
    QCOMPARE(QDir::currentPath(), QDir(data).canonicalPath());

    // A folder that is gone by the time it is chosen: reported, nothing changes.
    h.dialogs.folders = {testing::qt_path(home_ / "gone")};
    h.window.dispatch(menu_id::select_working_directory);
    QCOMPARE(h.dialogs.choosers.at(2).start, data);  // starts from the last choice
    QCOMPARE(h.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(h.dialogs.boxes[0].icon, kit::Icon::stop);
    QCOMPARE(status_part(h.window, 2)->text(), data);
    QCOMPARE(QDir::currentPath(), QDir(data).canonicalPath());
    QCOMPARE(h.lines().size(), 6);
    QVERIFY(h.exits.empty());
}

void MainWindowTest::clearTextWindowStartsAFreshHeading() {
    Harness h;
    QPointer<TextOutputWindow> old = h.window.findChild<TextOutputWindow*>();
    old->editor()->appendPlainText("typed by the user");
    h.now = {2002, 1, 1, 0, 0, 7};
    h.window.dispatch(menu_id::clear_text_window);
    QVERIFY(h.dialogs.boxes.empty());  // discarded without a question
    TextOutputWindow* fresh = h.window.findChild<TextOutputWindow*>();
    // The old window is gone (the new one may take its place in memory).
    QVERIFY(old.isNull() && fresh);
    QCOMPARE(h.lines(), QStringList({"KOVRA 3.0 ", "---------", "",
                                     "Run performed at 00:00:07 on 01/01/2002", ""}));
    QCOMPARE(fresh->pos(), QPoint(0, 75));
    // Output goes to the new window.
    h.window.command_context().out.text("next line");
    QCOMPARE(h.lines().at(4), QString("next line"));
}

void MainWindowTest::aboutBoxShowsVersionBuildDateAndTerms() {
    Harness h;
    // What the box shows, taken as soon as it is up; then OK closes it.
    QString title, version, built, terms;
    QStringList texts;
    bool icon = false, ok_default = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!about) return;
        poll.stop();
        auto text = [about](const char* id) {
            auto* label = about->findChild<QLabel*>(id);
            return label ? label->text() : QString("<missing %1>").arg(id);
        };
        title = about->windowTitle();
        version = text("1085");
        built = text("1086");
        terms = text("1089");
        for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
        icon = !about->findChild<QLabel*>("1062")->pixmap().isNull();
        auto* ok = about->findChild<QPushButton*>("1");
        ok_default = ok->text() == "OK" && ok->isDefault();
        ok->click();
    });
    poll.start(10);
    h.window.dispatch(menu_id::about);
    // The version of the program, the date it was built (not the date of the run) and
    // its terms; no made-up contact lines.
    QCOMPARE(title, QString("About KOVRA 3.0 "));
    QCOMPARE(version, QString("Version 3.0 "));
    QCOMPARE(built, QString("Last compiled 12 May 2024"));
    QCOMPARE(terms, QString("Provided as is, without warranty of any kind."));
    for (const QString& t : texts) QVERIFY2(!t.contains('('), qPrintable(t));
    QVERIFY(icon);
    QVERIFY(ok_default);
    QVERIFY(h.exits.empty());
}

void MainWindowTest::mainWindowExitDiscardsWithoutAsking() {
    {
        Harness h;
        h.window.dispatch(menu_id::exit);
        QCOMPARE(h.exits, std::vector<int>{0});
        QVERIFY(h.dialogs.boxes.empty());
        QVERIFY(!h.window.isVisible());
    }
    {
        Harness h;
        h.window.close();  // the close box
        QCOMPARE(h.exits, std::vector<int>{0});
        QVERIFY(h.dialogs.boxes.empty());
    }
}

void MainWindowTest::textWindowExitAsksAboutUnsavedText_data() {
    QTest::addColumn<QList<int>>("answers");  // kit::Answer values
    QTest::addColumn<QString>("save_as");     // "" cancels the save dialog
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("boxes");

    const int yes = int(Answer::yes), no = int(Answer::no), cancel = int(Answer::cancel);
    QTest::newRow("cancel stays") << QList<int>{cancel} << "" << false << false << 1;
    QTest::newRow("no ends") << QList<int>{no} << "" << true << false << 1;
    QTest::newRow("yes saves, then ends") << QList<int>{yes} << "out.TXT" << true << true << 1;
    QTest::newRow("yes, save cancelled, stays") << QList<int>{yes} << "" << false << false << 1;
    QTest::newRow("yes, save fails, stays")
        << QList<int>{yes, int(Answer::ok)} << "no such folder/out.TXT" << false << false << 2;
}

void MainWindowTest::textWindowExitAsksAboutUnsavedText() {
    QFETCH(QList<int>, answers);
    QFETCH(QString, save_as);
    QFETCH(bool, ends);
    QFETCH(bool, saved);
    QFETCH(int, boxes);

    Harness h;
    for (int a : answers) h.dialogs.answers.push_back(Answer(a));
    const QString path =
        save_as.isEmpty() ? QString() : testing::qt_path(home_ / save_as.toStdString());
    h.dialogs.save_names = {path.isEmpty() ? std::nullopt : std::optional<QString>(path)};
    QFile::remove(path);

    TextOutputWindow* t = h.window.findChild<TextOutputWindow*>();
    menu_action(t, "E&xit")->trigger();

    QCOMPARE(int(h.dialogs.boxes.size()), boxes);
    const kit::MessageBoxRequest& box = h.dialogs.boxes.at(0);
    QCOMPARE(box.text, QString("Do you want to save changes?"));
    QCOMPARE(box.title, QString("KOVRA 3.0 : Text output"));
    QCOMPARE(box.buttons, kit::Buttons::yes_no_cancel);
    QCOMPARE(box.icon, kit::Icon::exclamation);
    QCOMPARE(h.exits, ends ? std::vector<int>{0} : std::vector<int>{});
    QCOMPARE(QFile::exists(path), saved);
    if (saved) {
        QCOMPARE(read_file(path), QString("KOVRA 3.0 \r\n---------\r\n\r\n"
                                          "Run performed at 09:05:03 on 07/03/2001\r\n"));
        QCOMPARE(QDir::currentPath(), QDir(testing::qt_path(home_.path())).canonicalPath());
    }
    if (!ends) {
        QVERIFY(t->isVisible());
        // After a good save, Exit ends at once; new output asks again, by file name.
        const QString kept = testing::qt_path(home_ / "kept.txt");
        h.dialogs.answers = {Answer::yes};
        h.dialogs.save_names = {kept};
        h.window.findChild<TextOutputWindow*>()->save_as();
        h.window.command_context().out.text("more output");
        h.dialogs.answers = {Answer::cancel};
        menu_action(t, "E&xit")->trigger();
        QCOMPARE(h.dialogs.boxes.back().text,
                 "Do you want to save changes to " + QDir::toNativeSeparators(kept) + "?");
        h.window.findChild<TextOutputWindow*>()->save();
        menu_action(t, "E&xit")->trigger();
        QCOMPARE(h.exits, std::vector<int>{0});
    }
}

void MainWindowTest::failuresEndWithAnErrorStatus() {
    // A result file that cannot be written ends only the command.
    {
        Harness h;
        h.window.run_command([] { throw OutputFileError("Cannot write kovra_sum.dat"); });
        QCOMPARE(h.dialogs.boxes.size(), std::size_t{1});
        QCOMPARE(h.dialogs.boxes[0].text, QString("Cannot write kovra_sum.dat"));
        QVERIFY(h.exits.empty());
        QVERIFY(h.window.menuBar()->isEnabled());
    }
    // Any other failure ends the program with a non-zero status, after the unsaved
    // output has been offered for saving (a failed save is offered again).
    const QString path = testing::qt_path(home_ / "rescued.txt");
    {
        Harness h;
        h.dialogs.answers = {Answer::ok, Answer::yes, Answer::ok, Answer::yes};
        h.dialogs.save_names = {testing::qt_path(home_ / "missing/x.txt"), path};
        h.window.run_command([] { throw std::runtime_error("index 9 outside 1..8"); });
        QVERIFY(h.dialogs.boxes[0].text.endsWith("index 9 outside 1..8"));
        QCOMPARE(h.dialogs.boxes[0].icon, kit::Icon::stop);
        QCOMPARE(h.dialogs.boxes[1].buttons, kit::Buttons::yes_no);
        QCOMPARE(h.exits, std::vector<int>{kExitOnError});
        QVERIFY(read_file(path).startsWith("KOVRA 3.0 \r\n"));
        QCOMPARE(h.dialogs.unscripted, 0);
    }
    {
        Harness h;
        h.dialogs.answers = {Answer::ok, Answer::no};
        h.window.run_command([] { throw std::bad_alloc(); });
        QCOMPARE(h.exits, std::vector<int>{kExitOnError});
        QCOMPARE(h.dialogs.boxes.size(), std::size_t{2});
    }
}

// While a command runs, lines of output and flushes before long work are followed by
// the pending events, so the windows stay painted; the user's input to the two windows
// is dropped meanwhile, and neither menus, shortcuts nor close boxes can start anything.
void MainWindowTest::noSecondCommandWhileOneRuns() {
    Harness h;
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    TextOutputWindow* t = h.window.findChild<TextOutputWindow*>();
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    const QString text_before = t->editor()->toPlainText();
    bool ran = false, handled_by_line = false, handled_by_flush = false;
    h.window.run_command([&] {
        ran = true;
        QVERIFY(!h.window.menuBar()->isEnabled());
        QVERIFY(!t->menuBar()->isEnabled());
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        QTest::qSleep(kit::kLinesPaintedEvery + 5);
        h.window.command_context().out.text("a line");
        handled_by_line = handled;
        handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        h.window.command_context().out.flush();  // before long work
        handled_by_flush = handled;

        h.window.dispatch(menu_id::clear_text_window);
        h.window.dispatch(menu_id::exit);
        menu_action(t, "E&xit")->trigger();
        h.window.close();
        t->close();
        QTest::keyClick(t->editor(), Qt::Key_S, Qt::ControlModifier);  // File Save
        QTest::keyClicks(t->editor(), "typed");
        QTest::mouseClick(t->editor()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    });
    QVERIFY(ran);
    QVERIFY(handled_by_line);
    QVERIFY(handled_by_flush);
    QCOMPARE(h.window.findChild<TextOutputWindow*>(), t);
    QVERIFY(h.exits.empty());
    QVERIFY(h.dialogs.boxes.empty());     // no question about unsaved text
    QVERIFY(h.dialogs.choosers.empty());  // no save dialog
    QCOMPARE(t->editor()->toPlainText(), text_before + "a line\n");
    QVERIFY(h.window.menuBar()->isEnabled());
    QVERIFY(t->menuBar()->isEnabled());

    // Afterwards the same keys work again.
    QTest::keyClick(t->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.dialogs.choosers.size(), std::size_t{1});
}

void MainWindowTest::findDialogWaitsWhileACommandRuns() {
    Harness h;
    TextOutputWindow* t = h.window.findChild<TextOutputWindow*>();
    menu_action(t, "&Find")->trigger();
    auto* find = t->findChild<FindDialog*>();
    QVERIFY(find && find->isVisible());
    find->set_find_text("not in the text");
    QPushButton* find_next = nullptr;
    QPushButton* replace_all = nullptr;
    for (QPushButton* b : find->findChildren<QPushButton*>()) {
        if (b->text() == "&Find Next") find_next = b;
        if (b->text() == "Replace &All") replace_all = b;
    }
    QVERIFY(find_next && replace_all);

    // The dialog was open before the command: its buttons neither search (whose box
    // would hold the command up) nor change the text being written.
    h.window.run_command([&] {
        QTest::mouseClick(find_next, Qt::LeftButton);
        QTest::keyClick(find, Qt::Key_Return);
        find->set_find_text("KOVRA");
        QTest::mouseClick(replace_all, Qt::LeftButton);
        h.window.command_context().out.text("a line");
    });
    QVERIFY(h.dialogs.boxes.empty());
    QVERIFY(t->editor()->toPlainText().startsWith("KOVRA 3.0 \n"));

    // Afterwards it searches again.
    find->set_find_text("not in the text");
    QTest::mouseClick(find_next, Qt::LeftButton);
    QCOMPARE(h.dialogs.boxes.size(), std::size_t{1});
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
