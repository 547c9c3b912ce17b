#include "shell_texts.h"

#include <gtest/gtest.h>

#include "menu_ids.h"

namespace kovra {
namespace {

constexpr std::string_view kVersion = "3.0 ";

TEST(ShellTexts, RunDateKeepsTheDaysLeadingBlank) {
    struct Case {
        int year, month, day;
        const char* expected;
    };
    const Case cases[] = {
        {2001, 3, 7, " 7 March 2001"},
        {2026, 12, 25, "25 December 2026"},
        {1999, 1, 10, "10 January 1999"},
        {2010, 9, 1, " 1 September 2010"},
    };
    for (const Case& c : cases) EXPECT_EQ(run_date_text(c.year, c.month, c.day), c.expected);
}

TEST(ShellTexts, RunStampPadsEveryNumberWithZeros) {
    EXPECT_EQ(run_stamp(2001, 3, 7, 9, 5, 3), "Run performed at 09:05:03 on 07/03/2001");
    EXPECT_EQ(run_stamp(2026, 1, 1, 0, 0, 7), "Run performed at 00:00:07 on 01/01/2026");
    EXPECT_EQ(run_stamp(2026, 12, 31, 23, 59, 59), "Run performed at 23:59:59 on 31/12/2026");
}

TEST(ShellTexts, HeadingAndCaptions) {
    const auto heading = run_heading(kVersion, "Run performed at 09:05:03 on 07/03/2001");
    const std::vector<std::string> expected = {"KOVRA 3.0 ", "---------", "",
                                               "Run performed at 09:05:03 on 07/03/2001"};
    EXPECT_EQ(heading, expected);
    EXPECT_EQ(main_window_title(kVersion), "KOVRA 3.0 ");
    EXPECT_EQ(text_window_caption(kVersion), "KOVRA 3.0 : Text output");
    EXPECT_EQ(text_window_caption(kVersion).size(), 23u);
    EXPECT_EQ(save_changes_question(""), "Do you want to save changes?");
    EXPECT_EQ(save_changes_question("/tmp/run.txt"),
              "Do you want to save changes to /tmp/run.txt?");
}

TEST(ShellTexts, OnlyCommandEntriesStartACommand) {
    struct Case {
        int id;
        Command command;
    };
    const Case cases[] = {
        {40001, Command::none},
        {40002, Command::select_working_directory},
        {40003, Command::none},
        {40004, Command::exit},
        {40005, Command::none},
        {40006, Command::none},
        {40007, Command::import_lowestoft},
        {40008, Command::standard_analysis},
        {40009, Command::none},
        {40010, Command::scan},
        {40011, Command::none},
        {40012, Command::none},
        {40013, Command::clear_text_window},
        {40014, Command::none},
        {40015, Command::about},
        {40016, Command::plot},
        {40000, Command::none},
        {40017, Command::none},
        {0, Command::none},
        {-40002, Command::none},
    };
    for (const Case& c : cases) EXPECT_EQ(command_for_id(c.id), c.command) << c.id;
}

}  // namespace
}  // namespace kovra
