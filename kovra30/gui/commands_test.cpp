#include "commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <filesystem>

#include "gui/series_dialog.h"
#include "main_window.h"
#include "menu_ids.h"
#include "temp_dir.h"
#include "testing/answer_no.h"
#include "testing/fit_test_data.h"
#include "testing/gui/qt_paths.h"
#include "testing/gui/scripted_dialogs.h"

using namespace kovra;

namespace {

struct Fixture {
    DataModel model;
    LineBuffer out;
    testing::AnswerNo prompts;
    testing::ScriptedDialogs dialogs;
    kit::MenuRegistry menus;
    QAction analysis, plot;
    CommandContext context{model, out, prompts, dialogs, menus, nullptr};

    Fixture() {
        menus.add(menu_id::analysis, &analysis);
        menus.add(menu_id::plot, &plot);
        menus.set_enabled(menu_id::analysis, false);
        menus.set_enabled(menu_id::plot, false);
    }
};

// Presses OK in the series-selection dialog as soon as it is up.
void press_ok_in_series_dialog() {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = qobject_cast<lowestoft::SeriesDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    timer->start(10);
}

bool has_line(const LineBuffer& out, const std::string& line) {
    return std::find(out.lines.begin(), out.lines.end(), line) != out.lines.end();
}
// A started main window, in a fresh home folder, with a synthetic data set of one
// series, five ages and eight years loaded as a complete import leaves it.
struct WindowHarness {
    testing::ScriptedDialogs dialogs;
    std::vector<int> exits;
    MainWindow window{{dialogs, [] { return kit::LocalDateTime{2001, 3, 7, 9, 5, 3}; },
                       [this](int s) { exits.push_back(s); }, " 1 January 2001"}};

    WindowHarness() {
        window.start();
        testing::FitTestData d(5, 8, 1, 0);
        d.first_year = 1991;
        d.ref_age = 2;
        d.mean_f_first_age = 2, d.mean_f_last_age = 3;
        generate(d, testing::smooth_effects(5, 8, 2));
        testing::load_data_model(window.command_context().model, d, 3, true);
    }
    // The lines of the text window; each ends in a line break.
    QStringList lines() const {
        QStringList l = window.findChild<TextOutputWindow*>()->editor()->toPlainText().split('\n');
        l.removeLast();
        return l;
    }
};

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void aFailedImportPrintsItsMessageAndClearsDataLoaded();
    void onlyACompleteImportEnablesAnalysisAndPlot();
    void importOfLowestoftFilesThroughItsDialogs();
    void aFailedImportKeepsTheFolderOfTheDataSetLoaded();
    void analysisCommandsFromTheMenu();
    void unwritableResultFileEndsOnlyTheCommand();
    void unwritableMessageFileAfterAnImportIsToldInTheText();

  private:
    test_helpers::TempDir home_{"kovra-home"};
};

void CommandsTest::aFailedImportPrintsItsMessageAndClearsDataLoaded() {
    Fixture f;
    f.model.data_loaded = true;  // an earlier import was complete
    f.model.import_status = 3;
    f.model.import_message = "Error reading file cn.dat   ";
    after_import(f.context);
    QCOMPARE(f.out.lines, (std::vector<std::string>{"", "Error reading file cn.dat", ""}));
    QVERIFY(!f.model.data_loaded);
}

void CommandsTest::onlyACompleteImportEnablesAnalysisAndPlot() {
    Fixture f;
    f.model.import_status = 0;  // file dialog cancelled
    f.model.data_loaded = false;
    after_import(f.context);
    QVERIFY(f.out.lines.empty());
    QVERIFY(!f.analysis.isEnabled() && !f.plot.isEnabled());

    f.model.import_status = 2;  // failed
    after_import(f.context);
    QVERIFY(!f.analysis.isEnabled() && !f.plot.isEnabled());

    f.model.import_status = 0;  // complete
    f.model.data_loaded = true;
    after_import(f.context);
    QVERIFY(f.analysis.isEnabled() && f.plot.isEnabled());
    QVERIFY(f.model.data_loaded);
}

void CommandsTest::importOfLowestoftFilesThroughItsDialogs() {
    test_helpers::TempCurrentDir dir;
    test_helpers::copy_writable(std::filesystem::path(IMPORT_FIXTURES) / "tiny", dir.path());
    const QString index = QString::fromStdString((dir.path() / "index.txt").string());
    Fixture f;

    f.dialogs.open_names.push_back(index);
    press_ok_in_series_dialog();
    import_lowestoft_files(f.context);
    // Every file is offered: index files often have no extension.
    QCOMPARE(f.dialogs.choosers.at(0).filters, QStringList{"Lowestoft index files (*)"});
    QVERIFY(f.model.data_loaded);
    QCOMPARE(f.model.num_surveys, 2);
    QVERIFY(has_line(f.out, "Age-structured index 2: Survey B"));
    QVERIFY(f.analysis.isEnabled() && f.plot.isEnabled());

    // A failure prints its message and where in the file it lies; the data set stays.
    std::filesystem::resize_file(dir.path() / "cn.dat", 23);  // title and codes only
    f.out.lines.clear();
    f.dialogs.open_names.push_back(index);
    import_lowestoft_files(f.context);
    const std::vector<std::string> tail(f.out.lines.end() - 6, f.out.lines.end());
    const std::string folder = std::filesystem::current_path().string();
    QCOMPARE(tail,
             (std::vector<std::string>{
                 "", "End of file encountered:         cn.dat", "the file ends after line 2", "",
                 "The data set imported before is still loaded; Analysis and Plot act on "
                 "it, and the result files go to " +
                     folder,
                 ""}));
    QVERIFY(!f.model.data_loaded);
    QCOMPARE(f.model.num_surveys, 2);
    QVERIFY(f.analysis.isEnabled() && f.plot.isEnabled());
}

// After a failed import the data set loaded before stays, and so does its folder: the
// analyses write their result files beside it, not beside the data set that failed.
// The next file dialog opens at the failed data set, for the user to mend and retry.
void CommandsTest::aFailedImportKeepsTheFolderOfTheDataSetLoaded() {
    test_helpers::TempCurrentDir start;
    test_helpers::TempDir loaded("kovra-loaded"), failed("kovra-failed");
    for (const auto* dir : {&loaded, &failed})
        test_helpers::copy_writable(std::filesystem::path(IMPORT_FIXTURES) / "tiny", dir->path());
    std::filesystem::resize_file(failed.path() / "cn.dat", 23);  // title and codes only
    Fixture f;
    QString index_folder;
    f.context.index_folder = &index_folder;

    f.dialogs.open_names.push_back(testing::qt_path(loaded / "index.txt"));
    press_ok_in_series_dialog();
    import_lowestoft_files(f.context);
    QVERIFY(f.model.data_loaded);
    QVERIFY(index_folder.isEmpty());

    f.dialogs.open_names.push_back(testing::qt_path(failed / "index.txt"));
    import_lowestoft_files(f.context);
    QVERIFY(!f.model.data_loaded);
    QCOMPARE(std::filesystem::current_path(), std::filesystem::canonical(loaded.path()));
    QCOMPARE(f.out.lines.at(f.out.lines.size() - 2),
             "The data set imported before is still loaded; Analysis and Plot act on it, and "
             "the result files go to " +
                 std::filesystem::current_path().string());
    run_standard_analysis(f.context);
    QVERIFY(f.model.model_fitted);
    for (const char* name : {"kovra_sum.dat", "kovra_res.dat", "kovravar.dat"}) {
        QVERIFY2(QFile::exists(testing::qt_path(loaded / name)), name);
        QVERIFY2(!QFile::exists(testing::qt_path(failed / name)), name);
    }

    f.dialogs.open_names.push_back(std::nullopt);
    import_lowestoft_files(f.context);
    QCOMPARE(QDir(f.dialogs.choosers.back().start), QDir(testing::qt_path(failed.path())));
}

// Standard, then Scan settings, chosen as from the menu: the text window shows the
// reports and the result files are in the working directory.
void CommandsTest::analysisCommandsFromTheMenu() {
    qputenv("HOME", testing::qt_path(home_.path()).toLocal8Bit());
    WindowHarness h;
    h.window.dispatch(menu_id::standard);
    QVERIFY(h.window.command_context().model.model_fitted);
    QStringList lines = h.lines();
    QCOMPARE(lines.count("Running retrospective analysis: last year =   1996"), 1);
    QCOMPARE(lines.count("Retrospective summaries"), 1);
    QCOMPARE(lines.mid(lines.size() - 3), QStringList({"", "Analysis complete.", ""}));
    for (const char* file : {"kovra_sum.dat", "kovra_res.dat", "kovravar.dat", "kovra_retro.dat"})
        QVERIFY2(QFile::exists(testing::qt_path(home_ / file)), file);

    h.window.dispatch(menu_id::scan_settings);
    lines = h.lines();
    QCOMPARE(lines.count("Scanning:"), 1);
    QVERIFY(lines.contains("Run  30 of  30:       3      0.00      0.10         0"));
    QCOMPARE(lines.mid(lines.size() - 3), QStringList({"", "Scan complete.", ""}));
    QVERIFY(QFile::exists(testing::qt_path(home_ / "kovra_scan.dat")));
    QVERIFY(h.dialogs.boxes.empty());
    QVERIFY(h.exits.empty());
}

// A result file that cannot be written: an error box, the command ends, the program
// and its text go on.
void CommandsTest::unwritableResultFileEndsOnlyTheCommand() {
    qputenv("HOME", testing::qt_path(home_.path()).toLocal8Bit());
    QFile::remove(testing::qt_path(home_ / "kovra_sum.dat"));
    QVERIFY(QDir(testing::qt_path(home_.path())).mkpath("kovra_sum.dat"));
    WindowHarness h;
    h.window.dispatch(menu_id::standard);
    QCOMPARE(h.dialogs.boxes.size(), std::size_t{1});
    QVERIFY(h.dialogs.boxes[0].text.startsWith("Error writing file: kovra_sum.dat"));
    QVERIFY(h.exits.empty());
    QVERIFY(!h.window.command_context().model.model_fitted);
    const QStringList lines = h.lines();
    QVERIFY(lines.contains("Fitting model..."));
    QCOMPARE(lines.mid(lines.size() - 2), QStringList({"Analysis stopped.", ""}));
    QVERIFY(!lines.contains("Analysis complete."));
    QVERIFY(h.window.menuBar()->isEnabled());
    QVERIFY(QDir(testing::qt_path(home_.path())).rmdir("kovra_sum.dat"));
}

// A message file of the regressions after an import that cannot be written: an error
// box, and the text window says so below the regression tables; the data set is loaded.
void CommandsTest::unwritableMessageFileAfterAnImportIsToldInTheText() {
    test_helpers::TempCurrentDir start;
    qputenv("HOME", testing::qt_path(home_.path()).toLocal8Bit());
    test_helpers::TempDir set("kovra-set");
    test_helpers::copy_writable(std::filesystem::path(IMPORT_FIXTURES) / "tiny", set.path());
    std::filesystem::create_directory(set / "nag_advisory.txt");
    WindowHarness h;
    h.dialogs.open_names.push_back(testing::qt_path(set / "index.txt"));
    press_ok_in_series_dialog();
    h.window.dispatch(menu_id::lowestoft_files);
    QCOMPARE(h.dialogs.boxes.size(), std::size_t{1});
    QVERIFY(h.dialogs.boxes[0].text.startsWith("Error writing file: nag_advisory.txt"));
    QVERIFY(h.exits.empty());
    QVERIFY(h.window.command_context().model.data_loaded);
    const QStringList lines = h.lines();
    QVERIFY(lines.contains("Linear regressions between log mean-std indices at age"));
    QCOMPARE(lines.mid(lines.size() - 3),
             QStringList({"",
                          "Error writing file: nag_advisory.txt in the folder " +
                              QDir::currentPath() + " (Is a directory)",
                          ""}));
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
