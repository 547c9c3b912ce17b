/*
 * Tests the transition commands on a Session opened on fixture_a and run through a standard VPA,
 * with a clock that always tells the same time. The first test covers refusals, a computing
 * failure, a cancel, a plain run, runs from files holding more values than needed, and both
 * assistants. After each group it checks that the data set still equals the copy taken after the
 * VPA. The second test checks that negative factors and fishing mortalities are refused before any
 * run, from the window and from a file.
 */
#include "session/transition_commands.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "dataset/messages.h"
#include "temp_dir.h"
#include "testing/analysis_support.h"
#include "testing/recording_progress.h"

namespace qel {
namespace {

// A fixed time of day makes the seed, taken from the recruits and the clock, the same on every
// run, so two runs can be compared value by value.
class FixedClock : public Clock {
  public:
    TimeOfDay now() const override { return {10, 20, 30, 400}; }
};

QString fixture(const std::string& name) {
    return QString::fromStdString(test::data_path(name));
}

// Five years by default, and a factor of 0.5 for each gear of the data set.
TransitionSettings settings_for(const Session& s, int years = 5) {
    TransitionSettings t;
    t.years = years;
    t.factors.assign(static_cast<std::size_t>(s.data().num_gears), 0.5L);
    return t;
}

// Refusals say why in the box of their kind; a failing run is a computing error; the
// data set comes out as it went in, whatever happened.
TEST(TransitionCommands, RefusalsFailuresAndTheDataSet) {
    Session s;
    TransitionResult result;
    // A fresh session has no VPA results, so the command is refused before anything is prepared.
    const Outcome none = run_transition(s, settings_for(s), FixedClock(), result);
    ASSERT_FALSE(none.ok);
    EXPECT_EQ(none.notices.at(0).text, kNoVpaResults);

    ASSERT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
    ASSERT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    // A copy to compare against, since every later command must leave the data set as it found it.
    const AssessmentData before = s.data();

    TransitionSettings one_year = settings_for(s, 1);
    // A single year is refused as information with kYearsLargerThanOne.
    const Outcome years = run_transition(s, one_year, FixedClock(), result);
    ASSERT_EQ(years.notices.size(), 1u);
    EXPECT_EQ(years.notices[0].kind, Notice::Kind::information);
    EXPECT_EQ(years.notices[0].text, kYearsLargerThanOne);

    TransitionSettings bad_file = settings_for(s);
    bad_file.apply = ChangeYears::each_year;
    // A file written with decimal commas is refused as an erroneous file in an error box, and its
    // detail names the file.
    bad_file.transition_file = test::data_path("transition_decimal_comma.dat");
    const Outcome file = run_transition(s, bad_file, FixedClock(), result);
    ASSERT_EQ(file.notices.size(), 1u);
    EXPECT_EQ(file.notices[0].kind, Notice::Kind::error);
    EXPECT_EQ(file.notices[0].text, kErroneousTransitionFile);
    EXPECT_EQ(file.notices[0].help_context, kHelpTransitionFile);
    EXPECT_TRUE(file.notices[0].detail.contains("transition_decimal_comma.dat"));

    TransitionSettings overflow = settings_for(s);
    overflow.model = RecruitModel::ricker;
    overflow.B = -1e6L;
    // A Ricker model with B of -1e6 gets past preparation but fails in the computation, so it is
    // told as kComputingErrors with kHelpDataSet.
    const Outcome failed = run_transition(s, overflow, FixedClock(), result);
    ASSERT_EQ(failed.notices.size(), 1u);
    EXPECT_EQ(failed.notices[0].text, kComputingErrors);
    EXPECT_EQ(failed.notices[0].help_context, kHelpDataSet);
    test::expect_same_data_set(s.data(), before, "after the refusals and the failure");

    // A run that the user stops tells nothing.
    test::RecordingProgress stop(1);
    // The progress stops the run, which then reports cancelled with no notices.
    const Outcome cancelled = run_transition(s, settings_for(s), FixedClock(), result, &stop);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.notices.empty());
    test::expect_same_data_set(s.data(), before, "after a cancelled run");

    const Outcome ran = run_transition(s, settings_for(s), FixedClock(), result);
    EXPECT_TRUE(ran.ok);
    EXPECT_TRUE(ran.notices.empty());
    // The seed is derived from the first recruits and the fixed time, so this expected value can
    // be computed without the run.
    EXPECT_EQ(result.seed, transition_seed(before.N[0], FixedClock().now()));
    EXPECT_EQ(result.year_values.size(), 5u);
    test::expect_same_data_set(s.data(), before, "after a run");

    // A transition file with values that the run has no room for runs as one without them,
    // and the first of them is named.
    test_helpers::TempDir dir("qel-transition");
    // Writes text to a file in the temporary directory and returns the file's path.
    const auto write = [&](const std::string& name, const std::string& text) {
        test_helpers::write_file(dir / name, text);
        return (dir / name).string();
    };
    // Builds the exact text that values_not_read is expected to give for a file, value and line.
    const auto not_read = [](const char* file, const char* value, int line) {
        return QString(
                   "Not every value of %1 was read: the run needs fewer. The first value "
                   "not read is \"%2\", on line %3.")
            .arg(file, value)
            .arg(line);
    };
    struct Case {
        FChange f_change;
        ChangeYears apply;
        int years;
        std::string file;
        std::string same_as;  // a file the run reads the same values from
        QStringList told;
    };
    // Each case pairs a file holding extra values with a smaller file holding only the values the
    // run reads; both must give the same yields.
    const Case cases[] = {
        {FChange::modify,
         ChangeYears::first_year,
         3,
         test::data_path("transition_mortalities.dat"),
         write("four.dat", "0.10 0.05\n0.30 0.20\n0.40 0.25\n0.20 0.00\n"),
         {not_read("transition_mortalities.dat", "0.60", 6)}},
        {FChange::multiply,
         ChangeYears::each_year,
         2,
         test::data_path("transition_factors.dat"),
         write("two.dat", "1 0.5\n1 1\n"),
         {not_read("transition_factors.dat", "0.8", 3)}},
        {FChange::multiply,
         ChangeYears::each_year,
         2,
         write("gears.dat", "1 0.5 0.7\n1 1 x\n"),
         write("two.dat", "1 0.5\n1 1\n"),
         {not_read("gears.dat", "0.7", 1)}},
        // notes after the factors, and a third year that runs over two lines
        {FChange::multiply,
         ChangeYears::each_year,
         3,
         test::data_path("transition_factors.dat"),
         write("three.dat", "1 0.5\n1 1\n0.8 1.2\n"),
         {}},
    };
    // Each file must run ok, give only information notices, and tell exactly the expected unread
    // values in order.
    for (const Case& c : cases) {
        TransitionSettings t = settings_for(s, c.years);
        t.f_change = c.f_change;
        t.apply = c.apply;
        t.transition_file = c.file;
        const Outcome o = run_transition(s, t, FixedClock(), result);
        EXPECT_TRUE(o.ok) << c.file;
        QStringList told;
        for (const Notice& n : o.notices) {
            EXPECT_EQ(n.kind, Notice::Kind::information) << c.file;
            told << n.text;
        }
        // Joining with '|' compares the two lists as one string, which prints readably when they
        // differ.
        EXPECT_EQ(told.join('|').toStdString(), c.told.join('|').toStdString()) << c.file;
        TransitionResult same;
        // The same settings again, now reading the reference file.
        t.transition_file = c.same_as;
        ASSERT_TRUE(run_transition(s, t, FixedClock(), same).ok) << c.same_as;
        ASSERT_EQ(result.year_values.size(), same.year_values.size()) << c.file;
        for (std::size_t y = 0; y < same.year_values.size(); ++y)
            EXPECT_EQ(result.year_values[y].yield, same.year_values[y].yield) << c.file;
    }
    test::expect_same_data_set(s.data(), before, "after the runs from files");

    ParametersAssistantSetup setup;
    // The Ricker setup offers two items.
    EXPECT_TRUE(parameters_assistant_setup(s, RecruitModel::ricker, setup).ok);
    EXPECT_EQ(setup.item_texts.size(), 2u);
    long double S = 0;
    EXPECT_TRUE(variance_assistant_S(s, RecruitModel::beverton_holt, S).ok);
    // The variance assistant's S* for Beverton-Holt equals the S* that the parameters assistant
    // found for Ricker.
    EXPECT_EQ(S, setup.S_star);
    test::expect_same_data_set(s.data(), before, "after the assistants");
}

// A negative factor or fishing mortality makes no run: the factor of the window is refused
// as a factor cell that is not a number is, naming the gear and the factor, and a
// transition file that holds one as an erroneous transition file, naming the file, the
// line and the value. Neither ends as a computing error, and the data set stays as it was.
TEST(TransitionCommands, NegativeChangesAreRefusedBeforeTheRun) {
    Session s;
    ASSERT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
    ASSERT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    // Kept so each case can check that the refusal left the data set untouched.
    const AssessmentData before = s.data();
    test_helpers::TempDir dir("qel-transition");
    const auto write = [&](const std::string& name, const std::string& text) {
        test_helpers::write_file(dir / name, text);
        return (dir / name).string();
    };
    struct Case {
        const char* what;
        FChange f_change;
        ChangeYears apply;
        std::vector<long double> factors;
        std::string file;
        Notice told;
    };
    const std::string factors = write("factors.dat", "1 1\n1 -1\n");
    const std::string mortalities = write("mortalities.dat", "0.1 0.2\n0.3 0\n0.1 -0.5\n0 0\n");
    // When a factor that is no number comes first, it decides the refusal, and its notice has no
    // detail.
    const Case cases[] = {
        {"a negative factor",
         FChange::multiply,
         ChangeYears::first_year,
         {1, -1},
         "",
         {Notice::Kind::information, kIncorrectFactors, 0, "Gear 2: the factor -1 is negative"}},
        {"a negative factor after one that is no number",
         FChange::multiply,
         ChangeYears::first_year,
         {std::numeric_limits<long double>::quiet_NaN(), -0.5L},
         "",
         {Notice::Kind::information, kIncorrectFactors, 0, ""}},
        {"a negative factor in a file",
         FChange::multiply,
         ChangeYears::each_year,
         {},
         factors,
         {Notice::Kind::error, kErroneousTransitionFile, kHelpTransitionFile,
          QString::fromStdString(factors) + ", line 2: \"-1\" is a negative factor"}},
        {"a negative F in a file",
         FChange::modify,
         ChangeYears::first_year,
         {},
         mortalities,
         {Notice::Kind::error, kErroneousTransitionFile, kHelpTransitionFile,
          QString::fromStdString(mortalities) +
              ", line 3: \"-0.5\" is a negative fishing mortality"}},
    };
    for (const Case& c : cases) {
        TransitionSettings t = settings_for(s);
        t.f_change = c.f_change;
        t.apply = c.apply;
        // Cases with no factors keep the 0.5 for each gear from settings_for.
        if (!c.factors.empty()) t.factors = c.factors;
        t.transition_file = c.file;
        TransitionResult result;
        const Outcome o = run_transition(s, t, FixedClock(), result);
        EXPECT_FALSE(o.ok) << c.what;
        // The whole list of notices must match, kind, help context and detail included; the detail
        // is printed to explain a mismatch.
        EXPECT_EQ(o.notices, std::vector<Notice>{c.told})
            << c.what << ": "
            << (o.notices.empty() ? std::string() : o.notices[0].detail.toStdString());
        // A refusal returns before the run, so the fresh result stays empty.
        EXPECT_TRUE(result.year_values.empty()) << c.what;
        test::expect_same_data_set(s.data(), before, c.what);
    }
    // A factor of 0 closes the gear; a negative zero is a zero.
    TransitionSettings closed = settings_for(s);
    // -0.0 is accepted as zero and closes the second gear.
    closed.factors = {1, -0.0L};
    TransitionResult result;
    const Outcome ran = run_transition(s, closed, FixedClock(), result);
    EXPECT_TRUE(ran.ok) << (ran.notices.empty() ? "" : ran.notices[0].detail.toStdString());
    // at(1) is the second gear, whose yield in the last year must be zero.
    EXPECT_EQ(result.year_values.back().gear_yield.at(1), 0);
}

}  // namespace
}  // namespace qel
