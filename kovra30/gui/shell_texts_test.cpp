/*
 * Checks the date and run stamp texts against fixed strings, covering one- and two-digit days,
 * months and clock fields.
 */
#include "shell_texts.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(ShellTexts, RunDateKeepsTheDaysLeadingBlank) {
    struct Case {
        int year, month, day;
        const char* expected;
    };
    // Days 7 and 1 keep a leading blank, 25 and 10 do not; month 12 reaches the last name in the
    // table.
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
    // Zero hours and minutes show as 00, never blank.
    EXPECT_EQ(run_stamp(2026, 1, 1, 0, 0, 7), "Run performed at 00:00:07 on 01/01/2026");
    EXPECT_EQ(run_stamp(2026, 12, 31, 23, 59, 59), "Run performed at 23:59:59 on 31/12/2026");
}

}  // namespace
}  // namespace kovra
