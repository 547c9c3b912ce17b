#include "commands.h"

#include <gtest/gtest.h>

#include "kit/scripted_dialogs.h"

namespace kovra {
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
    CommandContext context{model, out, prompts, dialogs, menus, nullptr, "KOVRA 3.0 "};
};

TEST(AfterImport, AFailedImportPrintsItsMessageAndClearsDataLoaded) {
    Fixture f;
    f.model.data_loaded = true;  // an earlier import was complete
    f.model.import_status = 3;
    f.model.import_message = "Error reading file cn.dat   ";
    after_import(f.context);
    EXPECT_EQ(f.out.lines, (std::vector<std::string>{"", "Error reading file cn.dat", ""}));
    EXPECT_FALSE(f.model.data_loaded);
}

TEST(AfterImport, ACancelledImportPrintsNothing) {
    Fixture f;
    f.model.import_status = 0;
    f.model.data_loaded = false;
    after_import(f.context);
    EXPECT_TRUE(f.out.lines.empty());
    EXPECT_FALSE(f.model.data_loaded);
}

}  // namespace
}  // namespace kovra
