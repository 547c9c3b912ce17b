#include "dataset/transition_file.h"

#include <gtest/gtest.h>

#include "dataset/messages.h"
#include "testing/fixtures.h"

namespace qel {
namespace {

using test::data_path;

TransitionFileLayout layout(FChange f, ChangeYears apply, int years, int classes, int gears) {
    return {f, apply, years, classes, gears};
}

void expect_row(const Matrix& m, int row, std::initializer_list<double> expected) {
    int j = 0;
    for (const double v : expected) EXPECT_EQ(m.at(row, j++), v) << "row " << row;
}

TEST(TransitionFile, FactorsForEachYear) {
    // Words after the numbers of a line are skipped; year 3 runs over two lines; year 4
    // lies past the end of the file and reads as zeros.
    const auto r = read_transition_file(data_path("transition_factors.dat"),
                                        layout(FChange::multiply, ChangeYears::each_year, 4, 9, 2));
    ASSERT_TRUE(r.status.ok) << r.status.detail;
    ASSERT_EQ(r.changes.factors.rows(), 4);
    expect_row(r.changes.factors, 0, {1, 0.5});
    expect_row(r.changes.factors, 1, {1, 1});
    expect_row(r.changes.factors, 2, {0.8, 1.2});
    expect_row(r.changes.factors, 3, {0, 0});
    EXPECT_EQ(r.missing_values, 2);
    EXPECT_FALSE(r.first_value_not_read);
    EXPECT_TRUE(r.changes.mortalities.empty());
    // Two years leave the factors of the third not read: the first of them is kept.
    const auto two =
        read_transition_file(data_path("transition_factors.dat"),
                             layout(FChange::multiply, ChangeYears::each_year, 2, 9, 2));
    ASSERT_TRUE(two.status.ok) << two.status.detail;
    expect_row(two.changes.factors, 1, {1, 1});
    EXPECT_EQ(two.first_value_not_read, (SkippedValue{3, "0.8"}));
    // A byte-order mark before the first factor is no part of it.
    const auto marked = parse_transition_file(
        "\xEF\xBB\xBF"
        "0.5 2\n",
        "t.dat", layout(FChange::multiply, ChangeYears::each_year, 1, 9, 2));
    ASSERT_TRUE(marked.status.ok) << marked.status.detail;
    expect_row(marked.changes.factors, 0, {0.5, 2});
}

TEST(TransitionFile, MortalitiesByClassAndGear) {
    const std::string path = data_path("transition_mortalities.dat");
    // Two years of three classes, CR LF line ends and a blank line between the years.
    const auto each =
        read_transition_file(path, layout(FChange::modify, ChangeYears::each_year, 2, 3, 2));
    ASSERT_TRUE(each.status.ok) << each.status.detail;
    ASSERT_EQ(each.changes.mortalities.size(), 2u);
    expect_row(each.changes.mortalities[0], 0, {0.10, 0.05});
    expect_row(each.changes.mortalities[0], 2, {0.40, 0.25});
    expect_row(each.changes.mortalities[1], 1, {0.60, 0.00});
    expect_row(each.changes.mortalities[1], 2, {0.80, 0.00});
    EXPECT_EQ(each.missing_values, 0);
    // With the changes in the first year only the first block is read, whatever Y.
    const auto first =
        read_transition_file(path, layout(FChange::modify, ChangeYears::first_year, 20, 3, 2));
    ASSERT_TRUE(first.status.ok) << first.status.detail;
    ASSERT_EQ(first.changes.mortalities.size(), 1u);
    expect_row(first.changes.mortalities[0], 1, {0.30, 0.20});
}

// A line ends with LF, CR LF or a CR alone; CRs before an LF end one line.
TEST(TransitionFile, LinesEndWithLfCrLfOrACrAlone) {
    const std::string years = "1 0.5 year 1\n1 1\n\n0.8\n1.2\n";
    const std::string blocks =
        "0.10 0.05\n0.30 0.20 note\n0.40 0.25\n\n0.20 0.00\n0.60\n0.00\n0.80 0\n";
    for (const char* end : {"\n", "\r\n", "\r", "\r\r\n"}) {
        const auto ended = [end](std::string text) {
            std::string out;
            for (const char c : text) out += c == '\n' ? std::string(end) : std::string(1, c);
            return out;
        };
        const auto factors = parse_transition_file(
            ended(years), "t.dat", layout(FChange::multiply, ChangeYears::each_year, 3, 9, 2));
        ASSERT_TRUE(factors.status.ok) << factors.status.detail;
        expect_row(factors.changes.factors, 0, {1, 0.5});
        expect_row(factors.changes.factors, 1, {1, 1});
        expect_row(factors.changes.factors, 2, {0.8, 1.2});
        EXPECT_EQ(factors.missing_values, 0);
        EXPECT_FALSE(factors.first_value_not_read);
        const auto mortalities = parse_transition_file(
            ended(blocks), "t.dat", layout(FChange::modify, ChangeYears::each_year, 2, 3, 2));
        ASSERT_TRUE(mortalities.status.ok) << mortalities.status.detail;
        expect_row(mortalities.changes.mortalities[0], 1, {0.30, 0.20});
        expect_row(mortalities.changes.mortalities[1], 1, {0.60, 0.00});
        expect_row(mortalities.changes.mortalities[1], 2, {0.80, 0.00});
        EXPECT_EQ(mortalities.missing_values, 0);
        EXPECT_FALSE(mortalities.first_value_not_read);
        const auto two = parse_transition_file(
            ended(years), "t.dat", layout(FChange::multiply, ChangeYears::each_year, 2, 9, 2));
        EXPECT_EQ(two.first_value_not_read, (SkippedValue{4, "0.8"}));
        const auto bad =
            parse_transition_file(ended("1 1\n\n1 x\n"), "t.dat",
                                  layout(FChange::multiply, ChangeYears::each_year, 2, 9, 2));
        EXPECT_EQ(bad.status.detail, "t.dat, line 3: \"x\" is not a number");
    }
}

TEST(TransitionFile, OneErrorNamingTheFileTheLineAndTheValue) {
    // A file written with decimal commas, read for a run of 20 years: one failure, at the
    // first value that is not a number.
    const std::string path = data_path("transition_decimal_comma.dat");
    const auto r =
        read_transition_file(path, layout(FChange::multiply, ChangeYears::each_year, 20, 5, 2));
    EXPECT_FALSE(r.status.ok);
    EXPECT_EQ(r.status.message, kErroneousTransitionFile);
    EXPECT_EQ(r.status.help_context, kHelpTransitionFile);
    EXPECT_EQ(r.status.detail, path + ", line 4: \"0,7\" is not a number");

    struct Case {
        const char* text;
        const char* detail;
    };
    const std::string long_token(70, '1');
    const Case cases[] = {
        {"1 1\n\n\n  x 1\n", "t.dat, line 4: \"x\" is not a number"},
        {"1 1\n1 nan\n", "t.dat, line 2: \"nan\" is not a number"},
        {"1 1\n1 -inf\n", "t.dat, line 2: \"-inf\" is not a number"},
        {"1 1e400\n", "t.dat, line 1: \"1e400\" is out of range"},  // beyond a double
        {"1 1e99999\n", "t.dat, line 1: \"1e99999\" is out of range"},
        {"1 0.5.1\n", "t.dat, line 1: \"0.5.1\" is not a number"},
        // a factor below 0 makes no fishing mortality
        {"1 1\n1 -1\n", "t.dat, line 2: \"-1\" is a negative factor"},
        {"-1e-300 1\n", "t.dat, line 1: \"-1e-300\" is a negative factor"},
    };
    for (const auto& c : cases) {
        const auto e = parse_transition_file(
            c.text, "t.dat", layout(FChange::multiply, ChangeYears::each_year, 2, 1, 2));
        EXPECT_FALSE(e.status.ok) << c.text;
        EXPECT_EQ(e.status.detail, c.detail);
    }
    const auto e = parse_transition_file("1 " + long_token, "t.dat",
                                         layout(FChange::modify, ChangeYears::first_year, 1, 1, 2));
    EXPECT_EQ(e.status.detail,
              "t.dat, line 1: \"" + long_token.substr(0, 64) + "...\" is too long for a number");
    // Nor is a fishing mortality below 0 one, in either apply mode.
    for (const ChangeYears apply : {ChangeYears::first_year, ChangeYears::each_year}) {
        const auto negative = parse_transition_file("0.1 0.2\n0.3 -0.2\n", "t.dat",
                                                    layout(FChange::modify, apply, 2, 2, 2));
        EXPECT_FALSE(negative.status.ok);
        EXPECT_EQ(negative.status.message, kErroneousTransitionFile);
        EXPECT_EQ(negative.status.detail,
                  "t.dat, line 2: \"-0.2\" is a negative fishing mortality");
    }
}

TEST(TransitionFile, SignsAndExponents) {
    const auto r = parse_transition_file("+0.5 1e-1\t2.5E+1 -0E+0 trailing words\n", "t.dat",
                                         layout(FChange::modify, ChangeYears::first_year, 1, 1, 4));
    ASSERT_TRUE(r.status.ok) << r.status.detail;
    expect_row(r.changes.mortalities[0], 0, {0.5, 0.1, 25, 0});
}

TEST(TransitionFile, NoFileOrNoFileNeeded) {
    const auto each = layout(FChange::multiply, ChangeYears::each_year, 2, 1, 1);
    const auto none = read_transition_file("", each);
    EXPECT_FALSE(none.status.ok);
    EXPECT_EQ(none.status.detail, "no transition file was chosen");
    const auto missing = read_transition_file("/nonexistent/qel/transition.dat", each);
    EXPECT_FALSE(missing.status.ok);
    EXPECT_EQ(missing.status.message, kErroneousTransitionFile);
    EXPECT_EQ(missing.status.detail, "/nonexistent/qel/transition.dat: the file cannot be read");

    // An empty file holds none of the changes: refused, not read as zeros.
    for (const char* text : {"", " \r\n\r\n"}) {
        const auto empty = parse_transition_file(text, "t.dat", each);
        EXPECT_FALSE(empty.status.ok);
        EXPECT_EQ(empty.status.message, kErroneousTransitionFile);
        EXPECT_EQ(empty.status.detail, "t.dat: the file is empty");
    }

    // Multiply in the first year takes the window's factors: no file is read.
    EXPECT_FALSE(needs_transition_file(FChange::multiply, ChangeYears::first_year));
    EXPECT_TRUE(needs_transition_file(FChange::multiply, ChangeYears::each_year));
    EXPECT_TRUE(needs_transition_file(FChange::modify, ChangeYears::first_year));
    EXPECT_TRUE(needs_transition_file(FChange::modify, ChangeYears::each_year));
    const auto grid =
        read_transition_file("", layout(FChange::multiply, ChangeYears::first_year, 2, 1, 1));
    EXPECT_TRUE(grid.status.ok);
}

}  // namespace
}  // namespace qel
