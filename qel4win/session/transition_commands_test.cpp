#include "session/transition_commands.h"

#include <gtest/gtest.h>

#include "dataset/messages.h"
#include "testing/analysis_support.h"
#include "testing/recording_progress.h"

namespace qel {
namespace {

class FixedClock : public Clock {
  public:
    TimeOfDay now() const override { return {10, 20, 30, 400}; }
};

QString fixture(const std::string& name) {
    return QString::fromStdString(test::data_path(name));
}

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
    const Outcome none = run_transition(s, settings_for(s), FixedClock(), result);
    ASSERT_FALSE(none.ok);
    EXPECT_EQ(none.notices.at(0).text, kNoVpaResults);

    ASSERT_TRUE(s.open_data_file(fixture("fixture_a.dat")).ok);
    ASSERT_TRUE(s.open_parameter_file(fixture("fixture_a.ini")).ok);
    ASSERT_TRUE(s.run_vpa(VpaMethod::standard).ok);
    const AssessmentData before = s.data();

    TransitionSettings one_year = settings_for(s, 1);
    const Outcome years = run_transition(s, one_year, FixedClock(), result);
    ASSERT_EQ(years.notices.size(), 1u);
    EXPECT_EQ(years.notices[0].kind, Notice::Kind::information);
    EXPECT_EQ(years.notices[0].text, kYearsLargerThanOne);

    TransitionSettings bad_file = settings_for(s);
    bad_file.apply = ChangeYears::each_year;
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
    const Outcome failed = run_transition(s, overflow, FixedClock(), result);
    ASSERT_EQ(failed.notices.size(), 1u);
    EXPECT_EQ(failed.notices[0].text, kComputingErrors);
    EXPECT_EQ(failed.notices[0].help_context, kHelpDataSet);
    test::expect_same_data_set(s.data(), before, "after the refusals and the failure");

    // A run that the user stops tells nothing.
    test::RecordingProgress stop(1);
    const Outcome cancelled = run_transition(s, settings_for(s), FixedClock(), result, &stop);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.notices.empty());
    test::expect_same_data_set(s.data(), before, "after a cancelled run");

    const Outcome ran = run_transition(s, settings_for(s), FixedClock(), result);
    EXPECT_TRUE(ran.ok);
    EXPECT_TRUE(ran.notices.empty());
    EXPECT_EQ(result.seed, transition_seed(before.N[0], FixedClock().now()));
    EXPECT_EQ(result.year_values.size(), 5u);
    test::expect_same_data_set(s.data(), before, "after a run");

    ParametersAssistantSetup setup;
    EXPECT_TRUE(parameters_assistant_setup(s, RecruitModel::ricker, setup).ok);
    EXPECT_EQ(setup.item_texts.size(), 2u);
    long double S = 0;
    EXPECT_TRUE(variance_assistant_S(s, RecruitModel::beverton_holt, S).ok);
    EXPECT_EQ(S, setup.S_star);
    test::expect_same_data_set(s.data(), before, "after the assistants");
}

}  // namespace
}  // namespace qel
