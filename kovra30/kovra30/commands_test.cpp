#include "commands.h"

#include <QAction>
#include <QtTest>

#include "kit/scripted_dialogs.h"
#include "menu_ids.h"

using namespace kovra;

namespace {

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
    CommandContext context{model, out, prompts, dialogs, menus, nullptr, "KOVRA 3.0 "};

    Fixture() {
        menus.add(menu_id::analysis, &analysis);
        menus.add(menu_id::plot, &plot);
        menus.set_enabled(menu_id::analysis, false);
        menus.set_enabled(menu_id::plot, false);
    }
};

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void aFailedImportPrintsItsMessageAndClearsDataLoaded();
    void onlyACompleteImportEnablesAnalysisAndPlot();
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

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
