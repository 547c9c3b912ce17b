#include "analyses/sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "testing/analysis_support.h"
#include "testing/recording_progress.h"
#include "vpa/qmath.h"

namespace qel {
namespace {

using test::after_vpa;
using test::expect_same_data_set;

// The data set as the Sensitivity command leaves it: a VPA pass on the current values.
AssessmentData opened(const std::string& fixture) {
    AssessmentData d = test::load_fixture(fixture);
    sensitivity_opening_pass(d);
    return d;
}

// An independent line: the case's parameters set on a copy from the pattern, a VPA pass,
// and one recruit followed through the classes under the pass's F.
SensitivityLine expected_line(const AssessmentData& base, const std::string& pattern,
                              long double factor) {
    AssessmentData d = base;
    const auto scaled = [&](long double v, char mark) {
        return mark == '-' ? v * (1 - factor) : mark == '+' ? v * (1 + factor) : v;
    };
    d.Linf = scaled(d.Linf, pattern[0]);
    d.k = scaled(d.k, pattern[1]);
    d.t0 = scaled(d.t0, pattern[2]);
    d.a = scaled(d.a, pattern[3]);
    d.b = scaled(d.b, pattern[4]);
    for (int i = 0; i < d.num_classes; ++i)
        d.M[i] = static_cast<double>(scaled(d.M[i], pattern[5]));
    d.Fterm = scaled(d.Fterm, pattern[6]);
    for (int j = 0; j < d.num_gears; ++j)
        d.gear_factor[j] = static_cast<double>(scaled(d.gear_factor[j], pattern[7 + j]));
    vpa_pass(d);
    SensitivityLine line{pattern, false, 0, 0, 0, std::vector<long double>(d.num_gears, 0)};
    long double S = 1;
    for (int i = 0; i < d.num_classes; ++i) {
        const long double Z = static_cast<long double>(d.F[i]) + d.M[i];
        const long double survival = std::exp(-Z * d.duration[i]);
        const long double B = S * (1 - survival) * d.mean_weight[i] / Z;
        line.yield += d.F[i] * B;
        line.biomass += B;
        line.ssb += d.maturity[i] * B;
        for (int j = 0; j < d.num_gears; ++j) line.yield_gear[j] += d.F_gear.at(i, j) * B;
        S *= survival;
    }
    return line;
}

void expect_line(const SensitivityLine& got, const SensitivityLine& want) {
    ASSERT_FALSE(got.failed) << got.pattern;
    EXPECT_NEAR(got.yield / want.yield, 1, 1e-9) << got.pattern;
    EXPECT_NEAR(got.biomass / want.biomass, 1, 1e-9) << got.pattern;
    EXPECT_NEAR(got.ssb / want.ssb, 1, 1e-9) << got.pattern;
    for (std::size_t j = 0; j < want.yield_gear.size(); ++j)
        EXPECT_NEAR(got.yield_gear[j] / want.yield_gear[j], 1, 1e-9) << got.pattern;
}

TEST(Sensitivity, AutomaticAnalysisOfHake) {
    AssessmentData d = opened("hake");
    const AssessmentData before = d;
    const SensitivityResult r = run_sensitivity(d, {SensitivityMode::automatic, 0.1L, {}});
    expect_same_data_set(d, before, "after the run");

    const std::vector<std::string> patterns = {
        "oooooooo", "-ooooooo", "+ooooooo", "o-oooooo", "o+oooooo", "oo-ooooo",
        "oo+ooooo", "ooo-oooo", "ooo+oooo", "oooo-ooo", "oooo+ooo", "ooooo-oo",
        "ooooo+oo", "oooooo-o", "oooooo+o", "ooooooo-", "ooooooo+"};
    ASSERT_EQ(r.lines.size(), patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        EXPECT_EQ(r.lines[i].pattern, patterns[i]);
        expect_line(r.lines[i], expected_line(before, patterns[i], 0.1L));
    }
    EXPECT_FALSE(r.any_failed());

    // What can be seen without a computation: the weights, and so every value, are
    // proportional to a; t0 = 0 has nothing to change; the raising factor of a single
    // gear scales the catch and the numbers alike, not F.
    const SensitivityLine& base = r.lines[0];
    EXPECT_NEAR(r.lines[7].yield / base.yield, 0.9, 1e-12);
    EXPECT_NEAR(r.lines[8].biomass / base.biomass, 1.1, 1e-12);
    EXPECT_EQ(r.lines[5].yield, base.yield);
    EXPECT_NEAR(r.lines[15].yield / base.yield, 1, 1e-12);
    EXPECT_NEAR(r.lines[16].ssb / base.ssb, 1, 1e-12);
}

TEST(Sensitivity, CombinationsRunInNestedOrder) {
    AssessmentData d = opened("hake_gears");
    const AssessmentData before = d;
    const std::vector<std::string> names = sensitivity_parameter_names(2);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[8], "Gear 2");

    std::vector<bool> k_and_m(9, false);
    k_and_m[1] = k_and_m[5] = true;
    SensitivityResult r = run_sensitivity(d, {SensitivityMode::combination, 0.1L, k_and_m});
    std::vector<std::string> expected = {"ooooooooo", "o-ooo-ooo", "o-ooo+ooo", "o+ooo-ooo",
                                         "o+ooo+ooo"};
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.lines[i].pattern, expected[i]);
        expect_line(r.lines[i], expected_line(before, expected[i], 0.1L));
    }
    expect_same_data_set(d, before, "after k and M");

    std::vector<bool> linf_and_gear2(9, false);
    linf_and_gear2[0] = linf_and_gear2[8] = true;
    r = run_sensitivity(d, {SensitivityMode::combination, 0.1L, linf_and_gear2});
    expected = {"ooooooooo", "-ooooooo-", "-ooooooo+", "+ooooooo-", "+ooooooo+"};
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.lines[i].pattern, expected[i]);
        expect_line(r.lines[i], expected_line(before, expected[i], 0.1L));
    }
    expect_same_data_set(d, before, "after Linf and gear 2");

    // A factor of 0 changes nothing.
    r = run_sensitivity(d, {SensitivityMode::combination, 0, linf_and_gear2});
    for (const SensitivityLine& line : r.lines) {
        EXPECT_EQ(line.yield, r.lines[0].yield) << line.pattern;
        EXPECT_EQ(line.yield_gear[1], r.lines[0].yield_gear[1]) << line.pattern;
    }
}

// Extended values that no double holds come back exactly as they were entered.
TEST(Sensitivity, ParametersComeBackExactly) {
    AssessmentData d = test::load_fixture("hake_gears");
    d.Linf = 130.1L;
    d.k = 0.1L;
    d.t0 = -0.3L;
    d.a = 1.23e-5L;
    d.b = 2.95L;
    d.Fterm = 0.55L;
    ASSERT_NE(d.Linf, static_cast<long double>(static_cast<double>(d.Linf)));
    sensitivity_opening_pass(d);
    const AssessmentData before = d;
    run_sensitivity(d, {SensitivityMode::automatic, 0.1L, {}});
    EXPECT_EQ(d.Linf, 130.1L);
    EXPECT_EQ(d.k, 0.1L);
    EXPECT_EQ(d.a, 1.23e-5L);
    expect_same_data_set(d, before, "automatic run");
    run_sensitivity(d, {SensitivityMode::combination, 0.25L, std::vector<bool>(9, true)});
    expect_same_data_set(d, before, "all parameters combined");
}

// A long run tells its progress case by case and gives the same lines with or without it.
// Told to stop, it ends with RunCancelled and leaves the data set as it was.
TEST(Sensitivity, ALongRunReportsItsProgressAndStopsWhenTold) {
    const AssessmentData before = opened("hake_gears");
    const int count = 7 + before.num_gears;
    const SensitivityOptions all_combined{SensitivityMode::combination, 0.1L,
                                          std::vector<bool>(count, true)};
    test::RecordingProgress all;
    AssessmentData quiet = before, followed = before;
    const SensitivityResult without = run_sensitivity(quiet, all_combined);
    const SensitivityResult with = run_sensitivity(followed, all_combined, &all);
    EXPECT_TRUE(all.complete_and_in_order());
    EXPECT_EQ(all.reports.back().total, std::int64_t{1} << count);
    ASSERT_EQ(with.lines.size(), without.lines.size());
    for (std::size_t i = 0; i < with.lines.size(); ++i) {
        EXPECT_EQ(with.lines[i].pattern, without.lines[i].pattern);
        EXPECT_EQ(with.lines[i].yield, without.lines[i].yield);
        EXPECT_EQ(with.lines[i].yield_gear, without.lines[i].yield_gear);
    }

    test::RecordingProgress stop(5);
    AssessmentData d = before;
    EXPECT_THROW(run_sensitivity(d, all_combined, &stop), RunCancelled);
    EXPECT_EQ(stop.reports.size(), 5u);
    expect_same_data_set(d, before, "cancelled run");
}

// A run, and the opening pass, leave the VPA results of the inputs as they stand, also of
// inputs changed since the last pass.
TEST(Sensitivity, ARunLeavesTheResultsOfTheCurrentInputs) {
    for (const bool opening : {true, false}) {
        AssessmentData d = opened("hake_gears");
        d.Fterm *= 1.5L;
        d.M[3] *= 0.5;
        AssessmentData expected = d;
        vpa_pass(expected);
        if (opening)
            sensitivity_opening_pass(d);
        else
            run_sensitivity(d, {SensitivityMode::automatic, 0.1L, {}});
        expect_same_data_set(d, expected, opening ? "opening pass" : "run");
    }
}

// Inputs changed since the last pass (in the parameter editor, or another parameter file
// opened): the base line is of the inputs as they stand, as every case is, so a factor of
// 0 gives lines equal to it.
TEST(Sensitivity, TheBaseLineIsOfTheCurrentInputs) {
    struct Change {
        const char* what;
        void (*change)(AssessmentData&);
    };
    const Change changes[] = {
        {"Fterm and M",
         [](AssessmentData& d) {
             d.Fterm *= 1.5L;
             d.M[3] *= 0.5;
         }},
        {"Linf and k",
         [](AssessmentData& d) {
             d.Linf *= 1.2L;
             d.k *= 0.8L;
         }},
        {"a raising factor", [](AssessmentData& d) { d.gear_factor[1] *= 2; }},
    };
    for (const Change& c : changes) {
        AssessmentData d = opened("hake_gears");
        c.change(d);
        const AssessmentData current = d;
        const SensitivityResult r = run_sensitivity(d, {SensitivityMode::automatic, 0, {}});
        ASSERT_EQ(r.lines.size(), 19u) << c.what;
        expect_line(r.lines[0], expected_line(current, r.lines[0].pattern, 0));
        for (const SensitivityLine& line : r.lines) {
            ASSERT_FALSE(line.failed) << c.what << " " << line.pattern;
            EXPECT_EQ(line.yield, r.lines[0].yield) << c.what << " " << line.pattern;
            EXPECT_EQ(line.biomass, r.lines[0].biomass) << c.what << " " << line.pattern;
            EXPECT_EQ(line.ssb, r.lines[0].ssb) << c.what << " " << line.pattern;
            EXPECT_EQ(line.yield_gear, r.lines[0].yield_gear) << c.what << " " << line.pattern;
        }
    }
}

// The question is asked when the lowered Linf reaches the size limit the VPA needs below
// Linf: the upper limit of the last class, or the lower limit of a plus class.
TEST(Sensitivity, LinfQuestionUsesTheVpaLimit) {
    const AssessmentData hake = opened("hake");            // plus class from 84 cm, Linf 130
    const AssessmentData fixture_b = opened("fixture_b");  // classes 20-80 cm, Linf 100
    const AssessmentData ages = opened("fixture_c");
    std::vector<bool> no_linf(8, true);
    no_linf[0] = false;
    struct Case {
        const AssessmentData* d;
        SensitivityOptions options;
        bool asks;
    };
    const Case cases[] = {
        {&hake, {SensitivityMode::automatic, 0.1L, {}}, false},
        {&hake, {SensitivityMode::automatic, 0.4L, {}}, true},   // 78 cm
        {&hake, {SensitivityMode::automatic, -0.4L, {}}, true},  // "+" lowers it
        {&hake, {SensitivityMode::combination, 0.4L, no_linf}, false},
        {&fixture_b, {SensitivityMode::automatic, 0.1L, {}}, false},
        // 75 cm: below the last upper limit, 80 cm, though above the last lower one.
        {&fixture_b, {SensitivityMode::automatic, 0.25L, {}}, true},
        {&ages, {SensitivityMode::automatic, 0.9L, {}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sensitivity_asks_about_linf(*c.d, c.options), c.asks)
            << c.d->title << " " << static_cast<double>(c.options.factor);
}

// Answering Yes to the question: the cases whose Linf the VPA cannot take have no values,
// the others are computed, and the data set is as before.
TEST(Sensitivity, FailedCasesAreMarkedAndTheRunGoesOn) {
    AssessmentData d = opened("hake");
    const AssessmentData before = d;
    const SensitivityResult r = run_sensitivity(d, {SensitivityMode::automatic, 0.4L, {}});
    ASSERT_EQ(r.lines.size(), 17u);
    EXPECT_TRUE(r.lines[1].failed);
    EXPECT_EQ(r.lines[1].pattern, "-ooooooo");
    EXPECT_TRUE(r.any_failed());
    for (std::size_t i = 2; i < r.lines.size(); ++i) EXPECT_FALSE(r.lines[i].failed) << i;
    expect_line(r.lines[2], expected_line(before, "+ooooooo", 0.4L));
    expect_same_data_set(d, before, "after failed cases");

    const ResultTable t = sensitivity_table(r);
    ASSERT_EQ(t.rows(), 18);
    const std::vector<std::string> copy = t.copy_texts();
    ASSERT_EQ(copy.size(), 18u);
    EXPECT_EQ(copy[0], "Parameters\tY/R\tBiomass\tSSB\tY/R G. 1");
    EXPECT_EQ(copy[2], "'-ooooooo'\t\t\t\t");
    EXPECT_EQ(t.cell(3, 1).number(), r.lines[2].yield);
    EXPECT_EQ(t.cell(3, 4).format(), number_format(6, 2));
    EXPECT_EQ(copy[3], "'+ooooooo'\t" + t.cell(3, 1).text() + "\t" + t.cell(3, 2).text() + "\t" +
                           t.cell(3, 3).text() + "\t" + t.cell(3, 4).text());
    EXPECT_EQ(sensitivity_opening_table(2).copy_texts().front(),
              "Parameters \tY/R        \tBiomass    \tSSB        \tY/R G.    1\tY/R G.    2");

    // Parameters changed after the last pass so that no pass succeeds: the run ends
    // with the error of the pass on them, and the data set is as it was, results included.
    AssessmentData broken = after_vpa("fixture_b");
    broken.Linf = 70;
    const AssessmentData broken_before = broken;
    EXPECT_THROW(run_sensitivity(broken, {SensitivityMode::automatic, 0.1L, {}}), ComputeError);
    expect_same_data_set(broken, broken_before, "after a failed last pass");
}

TEST(Sensitivity, OptionsThatMakeNoRunAreRefused) {
    std::vector<bool> one(9, false);
    one[2] = true;
    std::vector<bool> all(30, true);
    EXPECT_EQ(check_sensitivity_options({SensitivityMode::automatic, NAN, {}}, 2),
              kEnterProportion);
    EXPECT_EQ(check_sensitivity_options({SensitivityMode::combination, 0.1L, one}, 2),
              kCheckTwoParameters);
    EXPECT_EQ(check_sensitivity_options({SensitivityMode::combination, 0.1L, {}}, 2),
              kCheckTwoParameters);
    EXPECT_EQ(check_sensitivity_options({SensitivityMode::combination, 0.1L, all}, 20),
              kCheckAtMostParameters);
    EXPECT_EQ(check_sensitivity_options({SensitivityMode::automatic, 5, {}}, 20), "");

    AssessmentData d = opened("hake");
    const AssessmentData before = d;
    EXPECT_THROW(run_sensitivity(d, {SensitivityMode::combination, 0.1L, one}),
                 std::invalid_argument);
    expect_same_data_set(d, before, "refused");
}

}  // namespace
}  // namespace qel
