#include "analyses/transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "analyses/stock_recruitment_assistants.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "temp_dir.h"
#include "testing/analysis_support.h"
#include "testing/recording_progress.h"
#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {
namespace {

using test::after_vpa;
using test::data_path;
using test::expect_same_data_set;
using test::two_age_classes;

const long double kLn2 = std::log(2.0L);

class FixedClock : public Clock {
  public:
    explicit FixedClock(TimeOfDay t) : time_(t) {}
    TimeOfDay now() const override { return time_; }

  private:
    TimeOfDay time_;
};

// Multiply, first year, every gear's factor 1, constant recruitment, deterministic.
TransitionSettings unchanged(const AssessmentData& d, int years) {
    TransitionSettings s;
    s.years = years;
    s.factors.assign(static_cast<std::size_t>(d.num_gears), 1.0L);
    return s;
}

TransitionResult run(AssessmentData& d, const TransitionSettings& s, std::uint32_t seed = 1,
                     const TransitionYearObserver& observer = {}) {
    const PreparedTransition p = prepare_transition(d, s);
    if (p.refusal) ADD_FAILURE() << p.refusal->message << " " << p.refusal->detail;
    return run_transition_from_seed(d, p, seed, observer);
}

std::vector<long double> values_of(const TransitionYearValues& v) {
    std::vector<long double> q = {v.yield, v.biomass, v.ssb};
    q.insert(q.end(), v.gear_yield.begin(), v.gear_yield.end());
    return q;
}

// Exactly the same values (the rows are long doubles, whose padding bytes mean nothing).
bool same(const TransitionYearValues& a, const TransitionYearValues& b) {
    return values_of(a) == values_of(b);
}

bool same(const std::vector<TransitionYearValues>& a, const std::vector<TransitionYearValues>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

bool same(const StochasticSummary& a, const StochasticSummary& b) {
    return same(a.means, b.means) && same(a.variances, b.variances) && same(a.lower, b.lower) &&
           same(a.upper, b.upper) && same(a.modes, b.modes);
}

void expect_close(const TransitionYearValues& actual, const TransitionYearValues& expected,
                  long double relative, const std::string& context) {
    const auto a = values_of(actual), e = values_of(expected);
    ASSERT_EQ(a.size(), e.size()) << context;
    for (std::size_t q = 0; q < a.size(); ++q)
        EXPECT_LE(std::fabs(a[q] - e[q]), relative * std::fabs(e[q]))
            << context << ", quantity " << q << ": " << static_cast<double>(a[q]) << " against "
            << static_cast<double>(e[q]);
}

// Y/R, B/R and SSB/R of a one-gear year, with the gear's Y/R equal to the total.
TransitionYearValues one_gear(long double yield, long double biomass, long double ssb) {
    return {yield, biomass, ssb, {yield}};
}

TEST(Transition, UnchangedFishingWithConstantRecruitmentStaysAtTheStart) {
    struct Case {
        const char* fixture;
        VpaMethod method;
        long double class_width;
    };
    // Fixture A has a plus class and two gears, fixture C neither; the half-year classes
    // make a year of the projection half a time unit long.
    const Case cases[] = {
        {"fixture_a", VpaMethod::standard, 1},    {"fixture_a", VpaMethod::cohort, 1},
        {"fixture_c", VpaMethod::standard, 1},    {"fixture_c", VpaMethod::cohort, 1},
        {"fixture_a", VpaMethod::standard, 0.5L}, {"fixture_c", VpaMethod::cohort, 0.5L}};
    for (const Case& c : cases) {
        AssessmentData d = test::load_fixture(c.fixture);
        d.vpa_method = c.method;
        d.class_int = c.class_width;
        run_vpa(d);
        const TransitionResult r = run(d, unchanged(d, 8));
        const std::string context =
            std::string(c.fixture) + " width " + std::to_string(static_cast<double>(c.class_width));
        ASSERT_EQ(r.year_values.size(), 8u) << context;
        EXPECT_GT(r.base.yield, 0) << context;
        for (std::size_t y = 0; y < r.year_values.size(); ++y)
            expect_close(r.year_values[y], r.base, 1e-12L,
                         context + " year " + std::to_string(y + 1));
    }
}

// Two classes with F = ln 2 and weights 1: one recruit leaves 1 and 1/2 in the classes.
// Fishing doubled in year 1 leaves a quarter of each class: a class of n fish yields
// n·3/4 and lives n·3/(8 ln 2) fish-years. Only the second class spawns.
TEST(Transition, BevertonHoltAndRickerYearsByHand) {
    const long double u = 3 / (8 * kLn2);  // fish-years of one fish under F = 2 ln 2
    const long double S_star = 1 / (4 * kLn2);
    const auto years_for = [&](RecruitModel model, long double A, long double B) {
        AssessmentData d = two_age_classes(false);
        TransitionSettings s = unchanged(d, 3);
        s.model = model;
        s.A = A;
        s.B = B;
        s.factors = {2};
        const TransitionResult r = run(d, s);
        expect_close(r.base, one_gear(0.75L, 3 / (4 * kLn2), S_star), 1e-12L, "year 0");
        return r.year_values;
    };
    // Year 1 holds 1 and 1/2 fish; year 2 the recruits R1 and 1/4; year 3 R2 and R1/4.
    const auto expected = [&](long double R1, long double R2) {
        return std::vector<TransitionYearValues>{
            one_gear(0.75L * 1.5L, 1.5L * u, 0.5L * u),
            one_gear(0.75L * (R1 + 0.25L), (R1 + 0.25L) * u, 0.25L * u),
            one_gear(0.75L * (R2 + R1 / 4), (R2 + R1 / 4) * u, R1 / 4 * u)};
    };
    // Beverton and Holt through (S*, 1) with S(1/2) = S*: R(S) = 2S / (S + S*), so the
    // spawning biomasses 3/4 S* and 3/8 S* of years 1 and 2 recruit 6/7 and 6/11.
    const auto bh = years_for(RecruitModel::beverton_holt, 0.5L, S_star / 2);
    const auto bh_expected = expected(6.0L / 7, 6.0L / 11);
    for (int y = 0; y < 3; ++y)
        expect_close(bh[y], bh_expected[y], 1e-12L, "BH year " + std::to_string(y + 1));
    // Ricker peaking at (S*, 1): R(S) = (S/S*)·e^(1 − S/S*).
    const auto ricker = years_for(RecruitModel::ricker, std::exp(1.0L) / S_star, 1 / S_star);
    const long double R1 = 0.75L * std::exp(0.25L), R2 = 0.375L * std::exp(0.625L);
    const auto ricker_expected = expected(R1, R2);
    for (int y = 0; y < 3; ++y)
        expect_close(ricker[y], ricker_expected[y], 1e-12L, "Ricker year " + std::to_string(y + 1));
}

// The second class is a plus class: one recruit leaves 1/2 entrants to it each year, and
// under F = ln 2 half of its fish survive each year, so it holds 1 fish at the start.
// Doubled fishing leaves a quarter: 1/2, then 3/8, … down to 1/3, its new level.
TEST(Transition, APlusClassKeepsItsSurvivorsAndIsCountedOnce) {
    AssessmentData d = two_age_classes(true);
    ASSERT_NEAR(static_cast<double>(d.N[1]), 100, 1e-9);
    TransitionSettings s = unchanged(d, 40);
    s.factors = {2};
    const TransitionResult r = run(d, s);
    const long double u = 3 / (8 * kLn2);
    // At F = ln 2 the plus class's entrants live 1/2 / ln 2 fish-years in all.
    expect_close(r.base, one_gear(1, 1 / kLn2, 1 / (2 * kLn2)), 1e-12L, "year 0");
    long double plus = 1;
    for (int y = 1; y <= 40; ++y) {
        expect_close(r.year_values[y - 1], one_gear(0.75L * (1 + plus), (1 + plus) * u, plus * u),
                     1e-12L, "year " + std::to_string(y));
        plus = 0.25L + plus / 4;
    }
    EXPECT_NEAR(static_cast<double>(r.year_values.back().yield), 1.0, 1e-12);
}

TEST(Transition, ADeterministicRunDrawsNoRandomMultiplier) {
    AssessmentData d = after_vpa("fixture_c");
    TransitionSettings s = unchanged(d, 6);
    s.model = RecruitModel::beverton_holt;
    s.A = 0.4L;
    s.B = 0.6L * present_spawning_biomass_per_recruit(d);
    s.factors = {1.5L};
    const TransitionResult without = run(d, s, 1);
    s.V = 0.5L;
    const TransitionResult with = run(d, s, 2);
    EXPECT_TRUE(same(with.year_values, without.year_values));
    EXPECT_NE(with.year_values.back().yield, with.base.yield);  // the stock did move
}

// A stochastic Beverton and Holt run through (S*, 1) on fixture A, two gears.
TransitionSettings stochastic_bh(AssessmentData& d, long double V, int years, int iterations) {
    TransitionSettings s = unchanged(d, years);
    s.stochastic = true;
    s.iterations = iterations;
    s.model = RecruitModel::beverton_holt;
    s.A = 0.5L;
    s.B = 0.5L * present_spawning_biomass_per_recruit(d);
    s.V = V;
    s.factors = {0.7L, 1.3L};
    return s;
}

TEST(Transition, AStochasticRunRepeatsFromItsSeed) {
    AssessmentData d = after_vpa("fixture_a");
    const TransitionSettings s = stochastic_bh(d, 0.3L, 6, 5);
    const TransitionResult first = run(d, s, 20240611u);
    const TransitionResult again = run(d, s, 20240611u);
    const TransitionResult other = run(d, s, 20240612u);
    EXPECT_TRUE(same(first.summary, again.summary));
    EXPECT_FALSE(same(first.summary.means, other.summary.means));
    EXPECT_GT(first.summary.variances.back().yield, 0);

    // The seed comes from the VPA's recruits and the time of day.
    const TimeOfDay noon{12, 34, 56, 789};
    const PreparedTransition p = prepare_transition(d, s);
    const TransitionResult timed = run_transition(d, p, FixedClock(noon));
    EXPECT_EQ(timed.seed, transition_seed(d.N[0], noon));
    EXPECT_TRUE(same(timed.summary, run(d, s, timed.seed).summary));
}

// A stock that collapses in a long stochastic run: hake by age with its fishing up by 30%
// and recruitment through (S*, 1) at half its asymptote falls to nothing in every iteration.
// The means of its last years are then 0, with their limits and modes, rather than the
// rounding of the base that the sums of the deviations leave (of either sign).
TEST(Transition, AStockThatCollapsesEndsAtZero) {
    AssessmentData d = after_vpa("hake_age");
    TransitionSettings s = unchanged(d, 5000);
    s.stochastic = true;
    s.iterations = 30;
    s.model = RecruitModel::beverton_holt;
    s.A = 0.5L;
    s.B = 0.5L * present_spawning_biomass_per_recruit(d);
    s.V = 0.3L;
    s.factors = {1.3L, 1.3L};
    const TransitionResult r = run(d, s, 1);
    const StochasticSummary& sum = r.summary;
    ASSERT_EQ(sum.means.size(), 5000u);
    EXPECT_LT(sum.means[999].ssb, 1e-6L * r.base.ssb);  // on its way down
    for (const auto* block : {&sum.means, &sum.variances, &sum.lower, &sum.upper, &sum.modes})
        for (const long double v : values_of(block->back())) EXPECT_EQ(v, 0);
}

// A long run tells its progress over the simulated years of all its iterations, and is the
// same run with or without it. Told to stop, it simulates not a year more and ends with
// RunCancelled, leaving the data set as it was, its per-recruit cells too.
TEST(Transition, ALongRunReportsItsProgressAndStopsWhenTold) {
    const AssessmentData before = after_vpa("fixture_a");  // four classes
    for (const bool stochastic : {false, true}) {
        AssessmentData d = before;
        const TransitionSettings s =
            stochastic ? stochastic_bh(d, 0.3L, 1000, 20) : unchanged(d, 10000);
        const PreparedTransition p = prepare_transition(d, s);
        ASSERT_FALSE(p.refusal);
        const std::string context = stochastic ? "stochastic" : "deterministic";

        test::RecordingProgress all;
        AssessmentData quiet = d, followed = d;
        const TransitionResult without = run_transition_from_seed(quiet, p, 7);
        const TransitionResult with = run_transition_from_seed(followed, p, 7, {}, &all);
        EXPECT_TRUE(all.complete_and_in_order()) << context;
        EXPECT_EQ(all.reports.back().total, stochastic ? 1000 * 20 : 10000) << context;
        EXPECT_GE(all.reports.size(), 4u) << context;
        EXPECT_TRUE(same(with.year_values, without.year_values)) << context;
        EXPECT_TRUE(same(with.summary, without.summary)) << context;

        int years = 0, years_at_stop = -1;
        test::RecordingProgress stop(3);
        stop.at_report = [&] { years_at_stop = years; };
        const auto count = [&](int, int, const TransitionYearValues&) { ++years; };
        EXPECT_THROW(run_transition_from_seed(d, p, 7, count, &stop), RunCancelled) << context;
        EXPECT_EQ(stop.reports.size(), 3u) << context;
        EXPECT_EQ(years, years_at_stop) << context;
        EXPECT_LT(years, all.reports.back().total) << context;
        expect_same_data_set(d, before, context + " after a cancelled run");
        EXPECT_EQ(d.pr_YR, before.pr_YR) << context;
        EXPECT_EQ(d.pr_SSBR, before.pr_SSBR) << context;
        EXPECT_TRUE(test::same_bits(d.YR_gear, before.YR_gear)) << context;
    }
}

// Every cell of two tables alike: the same texts and the same numbers to the last bit.
bool same_table(const ResultTable& a, const ResultTable& b) {
    if (a.rows() != b.rows() || a.columns() != b.columns()) return false;
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < a.columns(); ++c) {
            const Cell &x = a.cell(r, c), &y = b.cell(r, c);
            if (x.text() != y.text() || x.has_number() != y.has_number()) return false;
            if (x.has_number() && x.number() != y.number()) return false;
        }
    }
    return a.copy_texts() == b.copy_texts();
}

// A stochastic run seeds its random numbers from the recruits of the VPA and the time of
// day: through the same injected clock two runs give the same table, through a clock one
// millisecond later another one.
TEST(TransitionSeed, AnInjectedClockMakesARunRepeatable) {
    AssessmentData d = after_vpa("fixture_a");
    const PreparedTransition p = prepare_transition(d, stochastic_bh(d, 0.3L, 6, 5));
    ASSERT_FALSE(p.refusal);
    const TimeOfDay afternoon{14, 5, 9, 321};
    const ResultTable first = transition_table(run_transition(d, p, FixedClock(afternoon)));
    const ResultTable again = transition_table(run_transition(d, p, FixedClock(afternoon)));
    const ResultTable later = transition_table(run_transition(d, p, FixedClock({14, 5, 9, 322})));
    ASSERT_EQ(first.rows(), 5 * 6 + 7);
    EXPECT_TRUE(same_table(first, again));
    EXPECT_FALSE(same_table(first, later));
    // The tables differ in their numbers, not only in what was drawn: the means of year 6.
    const int means_year_6 = 2 + 6;
    EXPECT_NE(first.cell(means_year_6, 1).number(), later.cell(means_year_6, 1).number());
}

TEST(Transition, WithoutVarianceEveryIterationFollowsTheDeterministicPath) {
    AssessmentData d = after_vpa("fixture_a");
    for (const RecruitModel model : {RecruitModel::constant, RecruitModel::beverton_holt}) {
        TransitionSettings s = stochastic_bh(d, 0, 7, 4);
        s.model = model;
        if (model == RecruitModel::constant) s.A = 1, s.B = 0;
        std::vector<std::vector<TransitionYearValues>> paths(4);
        const TransitionResult stochastic =
            run(d, s, 99, [&](int iteration, int, const TransitionYearValues& v) {
                paths.at(static_cast<std::size_t>(iteration - 1)).push_back(v);
            });
        s.stochastic = false;
        const TransitionResult deterministic = run(d, s);
        const std::string context = "model " + std::to_string(static_cast<int>(model));
        for (const auto& path : paths) {
            ASSERT_EQ(path.size(), 7u) << context;
            if (model == RecruitModel::constant) {
                // Recruitment 1/(A + B/S) with A = 1 and B = 0 is exactly 1.
                EXPECT_TRUE(same(path, deterministic.year_values)) << context;
            } else {
                // R(S*) = 1/(A + (1 − A)) is 1 up to rounding.
                for (std::size_t y = 0; y < path.size(); ++y)
                    expect_close(path[y], deterministic.year_values[y], 1e-12L, context);
            }
        }
        const StochasticSummary& sum = stochastic.summary;
        for (std::size_t y = 0; y < 7; ++y) {
            expect_close(sum.means[y], deterministic.year_values[y], 1e-12L, context);
            for (const long double v : values_of(sum.variances[y])) EXPECT_EQ(v, 0) << context;
            expect_close(sum.lower[y], sum.means[y], 1e-15L, context);
            expect_close(sum.upper[y], sum.means[y], 1e-15L, context);
            expect_close(sum.modes[y], sum.means[y], 1e-15L, context);
        }
    }
}

TEST(Transition, TheDataSetComesBackBitForBit) {
    const std::string factors = data_path("transition_factors.dat");
    for (const char* fixture : {"fixture_a", "fixture_c"}) {
        AssessmentData d = after_vpa(fixture, VpaMethod::cohort);
        const AssessmentData before = d;
        std::vector<TransitionSettings> runs = {unchanged(d, 5)};
        TransitionSettings each_year = unchanged(d, 3);
        each_year.apply = ChangeYears::each_year;
        each_year.transition_file = factors;
        runs.push_back(each_year);
        TransitionSettings stochastic = unchanged(d, 5);
        stochastic.stochastic = true;
        stochastic.iterations = 3;
        stochastic.model = RecruitModel::ricker;
        stochastic.A = 2 / present_spawning_biomass_per_recruit(d);
        stochastic.B = 0.5L / present_spawning_biomass_per_recruit(d);
        stochastic.V = 0.2L;
        runs.push_back(stochastic);
        for (const TransitionSettings& s : runs) {
            run(d, s, 5);
            expect_same_data_set(d, before, std::string(fixture) + " after a run");
        }
        // A Ricker curve that overflows in the first year.
        TransitionSettings failing = unchanged(d, 5);
        failing.model = RecruitModel::ricker;
        failing.B = -1e6L;
        EXPECT_THROW(run(d, failing), ComputeError) << fixture;
        expect_same_data_set(d, before, std::string(fixture) + " after a failed run");
    }
    // The closing VPA pass fails on inputs changed since the last VPA: the results of the
    // last VPA stay.
    AssessmentData d = after_vpa("fixture_c");
    d.Fterm = 0;
    const AssessmentData before = d;
    EXPECT_THROW(run(d, unchanged(d, 3)), ComputeError);
    expect_same_data_set(d, before, "after a failed closing pass");
}

// What a run leaves in the data set: the VPA results of one pass on its inputs as they
// stand, and the per-recruit cells of the last simulated year.
TEST(Transition, ARunLeavesTheResultsOfTheCurrentInputsAndItsLastYear) {
    AssessmentData d = after_vpa("fixture_a", VpaMethod::cohort);
    // An input changed since the last VPA run.
    d.Fterm *= 1.5L;
    AssessmentData expected = d;
    vpa_pass(expected);
    TransitionYearValues last;
    run(d, unchanged(d, 4), 1, [&](int, int, const TransitionYearValues& v) { last = v; });
    expect_same_data_set(d, expected, "after a run");
    EXPECT_EQ(d.pr_YR, last.yield);
    EXPECT_EQ(d.pr_BR, last.biomass);
    EXPECT_EQ(d.pr_SSBR, last.ssb);
    ASSERT_EQ(d.YR_gear.size(), last.gear_yield.size());
    for (int j = 0; j < d.num_gears; ++j)
        EXPECT_EQ(d.YR_gear[j], static_cast<double>(last.gear_yield[j]));
}

TEST(Transition, SettingsAndFilesAreCheckedBeforeTheRun) {
    const AssessmentData a = after_vpa("fixture_a");  // two gears
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Case {
        const char* what;
        TransitionSettings settings;
        std::string message;
        int help_context;
    };
    const TransitionSettings base = unchanged(a, 20);
    const auto with = [&](auto change) {
        TransitionSettings s = base;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"one year", with([](auto& s) { s.years = 1; }), kYearsLargerThanOne, 0},
        {"too many years", with([](auto& s) { s.years = 10001; }), kTooManyTransitionYears, 0},
        {"one iteration", with([](auto& s) { s.stochastic = true, s.iterations = 1; }),
         kIterationsLargerThanOne, 0},
        {"A not a number", with([&](auto& s) { s.A = nan; }), kEnterANumber, 0},
        {"negative variance", with([](auto& s) { s.stochastic = true, s.V = -0.1L; }),
         kNegativeVariance, 0},
        {"a factor cell not a number", with([&](auto& s) { s.factors[1] = nan; }),
         kIncorrectFactors, 0},
        {"a factor missing", with([](auto& s) { s.factors.pop_back(); }), kIncorrectFactors, 0},
        {"a negative factor", with([](auto& s) { s.factors[1] = -0.25L; }), kIncorrectFactors, 0},
        {"no file chosen", with([](auto& s) { s.f_change = FChange::modify; }),
         kErroneousTransitionFile, kHelpTransitionFile},
        {"a file with decimal commas", with([](auto& s) {
             s.apply = ChangeYears::each_year;
             s.transition_file = data_path("transition_decimal_comma.dat");
         }),
         kErroneousTransitionFile, kHelpTransitionFile},
        // A and B of a model that recruits a negative or an infinite number at some
        // spawning biomass above 0, named with the user's decimal mark.
        {"Beverton and Holt, B below 0", with([](auto& s) {
             s.model = RecruitModel::beverton_holt, s.A = 3.33361L, s.B = -0.33336L;
         }),
         "B = -0,33336 gives the Beverton and Holt model a negative or infinite recruitment: "
         "A and B must not be negative",
         0},
        {"Beverton and Holt, A below 0",
         with([](auto& s) { s.model = RecruitModel::beverton_holt, s.A = -1, s.B = 0.5L; }),
         "A = -1 gives the Beverton and Holt model a negative or infinite recruitment: A and "
         "B must not be negative",
         0},
        {"Beverton and Holt, A and B 0",
         with([](auto& s) { s.model = RecruitModel::beverton_holt, s.A = 0, s.B = 0; }),
         "A = 0 and B = 0 give the Beverton and Holt model an infinite recruitment: A or B "
         "must be above 0",
         0},
        {"Ricker, A below 0",
         with([](auto& s) { s.model = RecruitModel::ricker, s.A = -2.5L, s.B = 1; }),
         "A = -2,5 gives the Ricker model a negative recruitment: A must not be negative", 0},
        {"constant and stochastic, A 0",
         with([](auto& s) { s.stochastic = true, s.A = 0, s.B = 0; }),
         "A = 0 and B = 0 give the constant model an infinite recruitment: A or B must be "
         "above 0",
         0},
    };
    for (const Case& c : cases) {
        AssessmentData d = a;
        const PreparedTransition p = prepare_transition(d, c.settings, ",");
        ASSERT_TRUE(p.refusal) << c.what;
        EXPECT_EQ(p.refusal->message, c.message) << c.what;
        EXPECT_EQ(p.refusal->help_context, c.help_context) << c.what;
        // No run starts on a refused preparation.
        EXPECT_THROW(run_transition_from_seed(d, p, 1), std::invalid_argument) << c.what;
        expect_same_data_set(d, a, c.what);
    }
    const PreparedTransition comma = prepare_transition(a, cases[9].settings);
    EXPECT_NE(comma.refusal->detail.find("line 4"), std::string::npos) << comma.refusal->detail;
    // A negative factor is named with its gear, in the user's decimal mark.
    EXPECT_EQ(prepare_transition(a, cases[7].settings, ",").refusal->detail,
              "Gear 2: the factor -0,25 is negative");
    EXPECT_EQ(prepare_transition(a, cases[5].settings).refusal->detail, "");
    // A stochastic run may have no variance; a deterministic one ignores it.
    EXPECT_FALSE(prepare_transition(a, with([](auto& s) { s.stochastic = true; })).refusal);
    EXPECT_FALSE(prepare_transition(a, with([](auto& s) { s.V = -5; })).refusal);
    // A and B that recruit a number neither negative nor infinite at every spawning
    // biomass above 0 run; a deterministic run of constant recruitment takes none.
    for (const auto& [model, A, B] : {std::tuple{RecruitModel::beverton_holt, 0.0L, 1.0L},
                                      {RecruitModel::beverton_holt, 2.0L, 0.0L},
                                      {RecruitModel::ricker, 0.0L, -1.0L},
                                      {RecruitModel::constant, -1.0L, -1.0L}})
        EXPECT_FALSE(
            prepare_transition(a, with([&](auto& s) { s.model = model, s.A = A, s.B = B; }))
                .refusal)
            << static_cast<int>(model) << " " << static_cast<double>(A) << " "
            << static_cast<double>(B);
    // A column per gear: a run of many gears has fewer years, its table holding no more
    // than ten million values.
    AssessmentData many = a;
    many.num_gears = 1000;
    TransitionSettings long_run = with([](auto& s) {
        s.stochastic = true;
        s.years = 1991;
    });
    long_run.factors.assign(1000, 1);
    const auto too_long = prepare_transition(many, long_run);
    ASSERT_TRUE(too_long.refusal);
    EXPECT_EQ(too_long.refusal->message,
              "The number of years to simulate must not exceed 1990 with 1000 gears");
    long_run.stochastic = false;
    const auto deterministic = prepare_transition(many, long_run);
    EXPECT_TRUE(!deterministic.refusal ||
                deterministic.refusal->message.find("must not exceed") == std::string::npos);
    // Size classes have no years to step through.
    const AssessmentData b = after_vpa("fixture_b");
    const auto size = prepare_transition(b, unchanged(b, 20));
    ASSERT_TRUE(size.refusal);
    EXPECT_EQ(size.refusal->message, kTransitionNeedsAgeClasses);
}

// Each line of factors acts on the fishing mortality of the start of the run: the same
// run as one given the resulting mortalities by class and gear.
TEST(Transition, FactorsOfEachYearActOnTheMortalityOfTheStart) {
    AssessmentData d = after_vpa("fixture_a");
    TransitionSettings multiply = unchanged(d, 3);
    multiply.apply = ChangeYears::each_year;
    multiply.transition_file = data_path("transition_factors.dat");
    const TransitionResult by_factors = run(d, multiply);

    const long double factors[3][2] = {{1, 0.5L}, {1, 1}, {0.8L, 1.2L}};
    test_helpers::TempDir dir;
    const std::string path = (dir / "mortalities.dat").string();
    {
        std::ofstream out(path);
        char text[64];
        for (const auto& year : factors) {
            for (int i = 0; i < d.num_classes; ++i) {
                for (int j = 0; j < 2; ++j) {
                    std::snprintf(text, sizeof text, "%.17g ",
                                  static_cast<double>(d.F_gear.at(i, j) * year[j]));
                    out << text;
                }
                out << "\n";
            }
        }
    }
    TransitionSettings modify = multiply;
    modify.f_change = FChange::modify;
    modify.transition_file = path;
    const TransitionResult by_mortalities = run(d, modify);
    EXPECT_TRUE(same(by_factors.year_values, by_mortalities.year_values));

    // Year 1 is that of the same factors typed for the first year only; year 2 is not,
    // since the factors 1 and 1 put back the mortality of the start.
    TransitionSettings first_year = unchanged(d, 3);
    first_year.factors = {1, 0.5L};
    const TransitionResult once = run(d, first_year);
    EXPECT_TRUE(same(once.year_values[0], by_factors.year_values[0]));
    EXPECT_NE(once.year_values[1].yield, by_factors.year_values[1].yield);
}

TEST(Transition, NotesForAYearThatIsNotOneTimeUnitAndForValuesPastTheEndOfTheFile) {
    AssessmentData d = after_vpa("fixture_c");
    TransitionSettings s = unchanged(d, 6);
    EXPECT_TRUE(transition_notes(run(d, s), ".").empty());
    // Six years from a file of four lines of factors: the one gear's last two are missing.
    s.apply = ChangeYears::each_year;
    s.transition_file = data_path("transition_factors.dat");
    const TransitionResult r = run(d, s);
    EXPECT_EQ(r.missing_file_values, 2);
    const auto notes = transition_notes(r, ",");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("2 values"), std::string::npos) << notes[0];
    // Unfished in the last two years.
    EXPECT_EQ(r.year_values[4].yield, 0);

    d.class_int = 0.5L;
    run_vpa(d);
    const auto half = transition_notes(run(d, unchanged(d, 3)), ",");
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NE(half[0].find("0,5"), std::string::npos) << half[0];
}

TEST(Transition, TableRowsAndTextCopy) {
    AssessmentData d = after_vpa("fixture_a");
    const int Y = 4, g = 2;
    const TransitionResult det = run(d, unchanged(d, Y));
    const ResultTable t = transition_table(det);
    ASSERT_EQ(t.columns(), 4 + g);
    ASSERT_EQ(t.rows(), Y + 3);
    EXPECT_EQ(t.cell(0, 4 + 1).text(), "Y/R G. 2");
    for (int y = 0; y <= Y; ++y) EXPECT_EQ(t.cell(y + 1, 0).text(), std::to_string(y));
    EXPECT_EQ(t.cell(Y + 1, *t.column_of("yield_gear_2")).number(),
              det.year_values[Y - 1].gear_yield[1]);
    EXPECT_EQ(t.cell(Y + 2, 0).text(), "");
    const auto lines = t.copy_texts();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Y + 2));
    EXPECT_EQ(lines[0], "Year\tY/R\tB/R\tSSB/R\tY/R Gear 1\tY/R Gear 2");
    EXPECT_EQ(lines[1], "0\t" + t.cell(1, 1).text() + "\t" + t.cell(1, 2).text() + "\t" +
                            t.cell(1, 3).text() + "\t" + t.cell(1, 4).text() + "\t" +
                            t.cell(1, 5).text());
    EXPECT_EQ(t.cell(1, 1).text(), fixed_text(det.base.yield, 8, 3));

    const TransitionResult sto = run(d, stochastic_bh(d, 0.4L, Y, 3), 17);
    const ResultTable st = transition_table(sto);
    ASSERT_EQ(st.rows(), 5 * Y + 7);
    const std::vector<const std::vector<TransitionYearValues>*> blocks = {
        &sto.summary.means, &sto.summary.variances, &sto.summary.lower, &sto.summary.upper,
        &sto.summary.modes};
    const char* titles[] = {"Means", "Variances", "Lower 95%", "Upper 95%", "Modes"};
    for (int b = 0; b < 5; ++b) {
        const int title = 2 + b * (Y + 1);
        EXPECT_EQ(st.cell(title, 0).text(), titles[b]);
        for (int c = 1; c < st.columns(); ++c) EXPECT_EQ(st.cell(title, c).text(), "");
        for (int y = 1; y <= Y; ++y) {
            EXPECT_EQ(st.cell(title + y, 0).text(), std::to_string(y));
            EXPECT_EQ(st.cell(title + y, 2).number(), (*blocks[b])[y - 1].biomass);
        }
    }
    // The copy has the same lines, but the last block is titled "Mode".
    const auto copy = st.copy_texts();
    ASSERT_EQ(copy.size(), static_cast<std::size_t>(5 * Y + 7));
    EXPECT_EQ(copy[2], "Means");
    EXPECT_EQ(copy[2 + 4 * (Y + 1)], "Mode");
    EXPECT_EQ(copy.back().substr(0, 2), std::to_string(Y) + "\t");
}

}  // namespace
}  // namespace qel
