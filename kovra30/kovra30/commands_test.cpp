/*
 * Tests the import commands: how after_import handles failed, cancelled and complete imports, and
 * a full import of a small fixture data set driven through scripted file dialogs. Fixture joins a
 * DataModel, an output buffer, prompts that always answer no and a menu registry into one
 * CommandContext. The registry holds the analysis and plot actions, both greyed at the start. Each
 * test then checks the printed lines, data_loaded and whether the two actions are enabled.
 */
#include "commands.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <filesystem>

#include "import/series_dialog.h"
#include "kit/scripted_dialogs.h"
#include "menu_ids.h"
#include "testing/temp_dir.h"

using namespace kovra;

namespace {

// Answers no to every question and drops errors, so no test waits on a prompt.
struct NoPrompts : Prompts {
    bool ask_yes_no(const std::string&, const std::string&) override { return false; }
    void show_error(const std::string&, const std::string&) override {}
};

struct Fixture {
    DataModel model;
    LineBuffer out;
    NoPrompts prompts;
    kit::ScriptedDialogs dialogs;
    kit::MenuRegistry menus;
    QAction analysis, plot;
    // Members are built in declaration order, so every member this context refers to is already
    // built.
    CommandContext context{model, out, prompts, dialogs, menus, nullptr, "KOVRA 3.0 "};

    Fixture() {
        menus.add(menu_id::analysis, &analysis);
        menus.add(menu_id::plot, &plot);
        // Both actions start greyed so that the tests can see an import enable them.
        menus.set_enabled(menu_id::analysis, false);
        menus.set_enabled(menu_id::plot, false);
    }
};

// Presses OK in the series-selection dialog as soon as it is up.
void press_ok_in_series_dialog() {
    // The dialog runs modally inside import_lowestoft_files, so the test cannot press OK itself. A
    // timer polls the active modal widget every 10 ms, then stops and deletes itself once the
    // series dialog is up and clicks its button named "1".
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = qobject_cast<import::SeriesDialog*>(QApplication::activeModalWidget());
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

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void aFailedImportPrintsItsMessageAndClearsDataLoaded();
    void onlyACompleteImportEnablesAnalysisAndPlot();
    void importOfLowestoftFilesThroughItsDialogs();
};

void CommandsTest::aFailedImportPrintsItsMessageAndClearsDataLoaded() {
    Fixture f;
    // data_loaded is set first to show that a failure clears it.
    f.model.data_loaded = true;  // an earlier import was complete
    f.model.import_status = 3;
    f.model.import_message = "Error reading file cn.dat   ";
    after_import(f.context);
    // The message is printed right-trimmed, between two empty lines.
    QCOMPARE(f.out.lines, (std::vector<std::string>{"", "Error reading file cn.dat", ""}));
    QVERIFY(!f.model.data_loaded);
}

void CommandsTest::onlyACompleteImportEnablesAnalysisAndPlot() {
    Fixture f;
    // Status 0 with data_loaded false prints nothing and leaves both actions greyed.
    f.model.import_status = 0;  // file dialog cancelled
    f.model.data_loaded = false;
    after_import(f.context);
    QVERIFY(f.out.lines.empty());
    QVERIFY(!f.analysis.isEnabled() && !f.plot.isEnabled());

    // A nonzero status also leaves them greyed; data_loaded is still false from before.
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
    // The fixture set is copied into a temporary current folder, so the resize below changes only
    // the copy.
    testing::TempCurrentDir dir;
    std::filesystem::copy(std::filesystem::path(IMPORT_FIXTURES) / "tiny", dir.path(),
                          std::filesystem::copy_options::recursive);
    const QString index = QString::fromStdString((dir.path() / "index.txt").string());
    Fixture f;

    // One file name is queued for the scripted open dialog for each import.
    f.dialogs.open_names.push_back(index);
    press_ok_in_series_dialog();
    import_lowestoft_files(f.context);
    QCOMPARE(f.dialogs.choosers.at(0).title, QStringLiteral("Select Lowestoft index file"));
    QCOMPARE(f.dialogs.choosers.at(0).filters, QStringList{"Lowestoft index files (*)"});
    QVERIFY(f.model.data_loaded);
    QCOMPARE(f.model.num_surveys, 2);
    QVERIFY(has_line(f.out, "Age-structured index 2: Survey B"));
    QVERIFY(f.analysis.isEnabled() && f.plot.isEnabled());

    // A failure prints its message and where in the file it lies; the data set stays.
    std::filesystem::resize_file(dir.path() / "cn.dat", 23);  // title and codes only
    // Earlier output is cleared so that the lines checked come from this import alone.
    f.out.lines.clear();
    f.dialogs.open_names.push_back(index);
    import_lowestoft_files(f.context);
    // The last four lines hold the message and where in the file it stops, framed by empty lines.
    const std::vector<std::string> tail(f.out.lines.end() - 4, f.out.lines.end());
    QCOMPARE(tail, (std::vector<std::string>{"", "End of file encountered:         cn.dat",
                                             "the file ends after line 2", ""}));
    QVERIFY(!f.model.data_loaded);
    // num_surveys and the enabled actions still come from the earlier complete import.
    QCOMPARE(f.model.num_surveys, 2);
    QVERIFY(f.analysis.isEnabled() && f.plot.isEnabled());
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
