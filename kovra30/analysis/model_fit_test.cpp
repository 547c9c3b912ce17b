/*
 * Tests of the survey model fit. Each test builds a FitTestData, takes FitArgs from it for one
 * mode and runs kovra_model_fit (or fit_survey_model and then store_fit_result) with a LineBuffer
 * for the text and ScriptedPrompts in place of the user. It then checks the error record, the
 * results written back into the data, the report lines and the files left in the test's directory.
 * Model ages run from first_age over na ages; cohort k is seen at age a in year a + k - na, so
 * cohort 1 is the oldest age in the first year.
 */
#include "model_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/fit_report.h"
#include "report/output_file.h"
#include "temp_dir.h"
#include "testing/fit_test_data.h"

namespace kovra {
namespace {

using testing::FitTestData;
namespace fs = std::filesystem;

// Runs each test in a fresh temporary directory, for the files the fit writes.
class ModelFit : public ::testing::Test {
  protected:
    // Reads a file the fit wrote, as its lines, through the shared test helper; the tests compare
    // these lines with the text report.
    static std::vector<std::string> file_lines(const std::string& name) {
        return test_helpers::read_crlf_lines(name);
    }

    // The fit writes its files under bare names, so each test's files land in this directory and
    // fs::exists sees no files left by another test.
    test_helpers::TempCurrentDir dir_{"kovra-fit"};
};

// Answers the re-run question from a script and counts the questions.
class ScriptedPrompts : public Prompts {
  public:
    explicit ScriptedPrompts(bool answer) : answer_(answer) {}
    // Gives the same answer to every question, so a "yes" script keeps re-running until the fit
    // stops asking; asked and last_text let a test check how often and with what text.
    bool ask_yes_no(const std::string& text) override {
        ++asked;
        last_text = text;
        return answer_;
    }
    int asked = 0;
    std::string last_text;

  private:
    bool answer_;
};

// Two series, six ages, ten years and one biomass series that follow the model exactly.
FitTestData synthetic(int ref = 2) {
    // The arguments are ages, years, age-structured series and biomass series, in that order.
    FitTestData d(6, 10, 2, 1);
    d.first_age = 1;
    d.first_year = 1991;
    d.ref_age = ref;
    d.mean_f_first_age = 2;
    d.mean_f_last_age = 4;
    d.survey_rho(2) = 0.5;
    for (int a = 1; a <= 6; ++a)
        for (int y = 1; y <= 10; ++y) {
            d.stockwt(a, y) = 0.2 * a;
            d.maturity(a, y) = a >= 3 ? 1.0 : 0.3;
            d.zprop(a, y) = 0.2;
            d.survey_q(2, a, y) = 0.5;
        }
    // Fills the observations from the smooth effects with the reference at position ref, so a fit
    // should reproduce those effects to about 1e-6.
    generate(d, testing::smooth_effects(6, 10, ref));
    return d;
}

bool contains_non_number(const std::vector<std::string>& lines) {
    // Flags a line that contains any of these spellings of non-finite values anywhere, by plain
    // substring match.
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        for (const char* bad : {"nan", "NaN", "NAN", "inf", "Inf", "INF"})
            if (l.find(bad) != std::string::npos) return true;
        return false;
    });
}

TEST_F(ModelFit, RecoversNoiseFreeStock) {
    // The analytic Jacobian and the differenced residuals must both reach the noise-free truth.
    for (bool analytic : {true, false}) {
        FitTestData d = synthetic();
        const auto truth = testing::smooth_effects(6, 10, 2);
        // Scan mode: no text, no question, and kovravar.dat plus the two message files are the
        // only files.
        FitArgs args = d.args(FitMode::scan);
        LineBuffer out;
        ScriptedPrompts prompts(false);
        FitOptions options;
        options.analytic_jacobian = analytic;
        kovra_model_fit(args, out, prompts, options);
        EXPECT_EQ(d.error.ifail, 0);
        EXPECT_EQ(d.error.fit_verdict, "Good solution");
        EXPECT_TRUE(out.lines.empty());
        EXPECT_EQ(prompts.asked, 0);
        for (int a = 1; a <= 6; ++a) EXPECT_NEAR(d.est_s(a), truth.s[a], 1e-6) << "age " << a;
        for (int y = 1; y <= 10; ++y) EXPECT_NEAR(d.est_f(y), truth.f[y], 1e-6) << "year " << y;
        // 15 cohorts: na + ny - 1 = 6 + 10 - 1.
        for (int k = 1; k <= 15; ++k) EXPECT_NEAR(d.est_r(k), truth.r[k], 1e-6) << "cohort " << k;
        for (int s = 1; s <= 2; ++s)
            for (int a = 1; a <= 6; ++a)
                for (int y = 1; y <= 10; ++y) EXPECT_NEAR(d.residuals(s, a, y), 0.0, 1e-6);
        for (int y = 1; y <= 10; ++y) EXPECT_NEAR(d.bresiduals(1, y), 0.0, 1e-6);
        // The reference age's effect is fixed at 1 rather than estimated, so it has no standard
        // error.
        EXPECT_EQ(d.se_s(2), kMissing);  // the reference age
        EXPECT_EQ(d.est_s(2), 1.0);
        // Recruitment in year 3 is the youngest age, 1, of cohort 3 - 1 + 6 = 8.
        EXPECT_NEAR(d.summary_rec(3), std::exp(truth.r[8]), 1e-5);
        // One row per parameter: 2 * 10 + 2 * 6 - 4 = 28.
        EXPECT_EQ(file_lines("kovravar.dat").size(), 2u * 10 + 2 * 6 - 4);
        EXPECT_FALSE(fs::exists("kovra_sum.dat"));
        EXPECT_TRUE(file_lines("nag_advisory.txt").empty());
        EXPECT_TRUE(file_lines("nag_error.txt").empty());
    }
}

TEST_F(ModelFit, VerdictsAndResultLines) {
    const std::pair<int, const char*> table[] = {
        {0, "Good solution"},       {1, "KOVRA error"},       {2, "Poor convergence"},
        {3, "Poor convergence"},    {4, "Poor convergence"},  {5, "Good solution"},
        {6, "Acceptable solution"}, {7, "Doubtful solution"}, {8, "Very doubtful solution"},
    };
    for (const auto& [code, verdict] : table) {
        FitError e{0, "before"};
        set_fit_error(e, code);
        EXPECT_EQ(e.fit_verdict, verdict);
        // The code is right-aligned after "IFAIL" plus six spaces; code 7, for example, gives
        // "IFAIL       7 (Doubtful solution)".
        EXPECT_EQ(result_line(e), "IFAIL      " + std::string(code < 10 ? " " : "") +
                                      std::to_string(code) + " (" + verdict + ")");
    }
    // Codes outside 0..8 still set ifail, but the verdict held before is kept.
    for (int code : {-1, 9}) {
        FitError e{0, "before"};
        set_fit_error(e, code);
        EXPECT_EQ(e.ifail, code);
        EXPECT_EQ(e.fit_verdict, "before");
    }
    EXPECT_EQ(result_line(FitError{0, "Good solution"}), "IFAIL       0 (Good solution)");
}

TEST_F(ModelFit, ArgumentsThatCannotBeFittedGiveKovraError) {
    struct Case {
        const char* name;
        // lo and hi go to the mean_f fields, which the messages call the mean Z ages. Model ages
        // run from first_age to first_age + na - 1, for example 2-5 when first_age is 2 and na is
        // 4.
        int na, ny, ns, first_age, ref_age, lo, hi;
        const char* message;
    };
    const Case cases[] = {
        {"one age", 1, 6, 1, 1, 1, 1, 1,
         "The model needs at least 2 ages; the model window has 1."},
        {"three years", 4, 3, 1, 1, 1, 1, 2,
         "The model needs at least 4 years; the model window has 3."},
        {"no series", 4, 6, 0, 1, 1, 1, 2,
         "The model needs at least one age-structured index series."},
        {"reference below", 4, 6, 1, 2, 1, 2, 3,
         "The reference age 1 lies outside the model ages 2-5."},
        {"reference above", 4, 6, 1, 2, 6, 2, 3,
         "The reference age 6 lies outside the model ages 2-5."},
        {"mean Z above", 4, 6, 1, 2, 2, 3, 6,
         "The mean Z ages 3-6 lie outside the model ages 2-5."},
        {"mean Z reversed", 4, 6, 1, 2, 2, 4, 3, "The mean Z ages 4-3 are in the wrong order."},
    };
    for (const auto& c : cases) {
        FitTestData d(c.na, c.ny, c.ns, 0);
        d.first_age = c.first_age;
        d.ref_age = c.ref_age;
        d.mean_f_first_age = c.lo;
        d.mean_f_last_age = c.hi;
        // Filling with 7.0 shows that a refusal overwrites the results with the missing value
        // rather than leaving them as they were.
        for (auto* v : {&d.params, &d.est_s, &d.summary_rec}) v->fill(7.0);
        d.residuals.fill(7.0);
        // The same data is refused in every mode; only the text differs. nag_error.txt holds the
        // prefixed reason each time, and kovravar.dat is rewritten empty.
        for (FitMode mode : {FitMode::standard, FitMode::peel, FitMode::scan}) {
            FitArgs args = d.args(mode);
            LineBuffer out;
            ScriptedPrompts prompts(true);
            kovra_model_fit(args, out, prompts);
            EXPECT_EQ(d.error.ifail, 1) << c.name;
            EXPECT_EQ(d.error.fit_verdict, "KOVRA error") << c.name;
            const std::vector<std::string> expected =
                mode == FitMode::standard
                    ? std::vector<std::string>{"", c.message, "", "IFAIL       1 (KOVRA error)"}
                : mode == FitMode::peel
                    ? std::vector<std::string>{"", "IFAIL       1 (KOVRA error)"}
                    : std::vector<std::string>{};
            EXPECT_EQ(out.lines, expected) << c.name;
            EXPECT_EQ(file_lines("nag_error.txt"),
                      std::vector<std::string>{std::string("KOVRA error: ") + c.message});
            EXPECT_TRUE(file_lines("kovravar.dat").empty());
            for (const auto* v : {&d.est_s, &d.summary_rec})
                v->view().for_each([&](const double& x) { EXPECT_EQ(x, kMissing) << c.name; });
            d.residuals.view().for_each([&](const double& x) { EXPECT_EQ(x, kMissing); });
        }
    }
}

TEST_F(ModelFit, ReferenceAgeIsAnAge) {
    // Model ages 3..8: reference age 5 is position 3; the oldest age, 8, holds the same
    // effect as age 7.
    for (const auto& [ref_age, position] : {std::pair{5, 3}, {8, 5}}) {
        // Six model ages from 3 put reference age 5 at position 5 - 3 + 1 = 3. Age 8 would be
        // position 6, but the oldest age takes the effect of the age before it, so the reference
        // sits at position 5.
        FitTestData d(6, 10, 1, 0);
        d.first_age = 3;
        d.ref_age = ref_age;
        d.mean_f_first_age = 4;
        d.mean_f_last_age = 6;
        generate(d, testing::smooth_effects(6, 10, position));
        FitArgs args = d.args(FitMode::scan);
        LineBuffer out;
        ScriptedPrompts prompts(false);
        kovra_model_fit(args, out, prompts);
        ASSERT_EQ(d.error.ifail, 0) << ref_age;
        EXPECT_EQ(d.est_s(position), 1.0);
        EXPECT_EQ(d.se_s(position), kMissing);
        EXPECT_NE(d.se_s(1), kMissing);
        // The oldest age repeats the estimate of the age before it.
        EXPECT_EQ(d.est_s(6), d.est_s(5));
        // No variance of total mortality is given at the reference position in any year.
        for (int y = 1; y <= 10; ++y) EXPECT_EQ(d.var_totalmort(position, y), kMissing);
    }
}

TEST_F(ModelFit, CohortSeenOnlyAsZerosIsUnobserved) {
    // Cohort 1 is the oldest age in the first year alone; an index of 0 gives no
    // residual, so the cohort has no observation and no estimate.
    FitTestData d = synthetic();
    // Cohort 1 appears only at age 6 in year 1 (1 = 6 + 1 - 6), so zeroing both series' values
    // there leaves it with nothing observed.
    d.survey(1, 6, 1) = 0.0;
    d.survey(2, 6, 1) = 0.0;
    FitArgs args = d.args(FitMode::scan);
    LineBuffer out;
    ScriptedPrompts prompts(false);
    kovra_model_fit(args, out, prompts);
    EXPECT_EQ(d.error.ifail, 0);
    EXPECT_EQ(d.est_r(1), kMissing);
    EXPECT_EQ(d.se_r(1), kMissing);
    // The position na + ny - 3 + 1 = 14 of the parameter vector is expected missing together with
    // cohort 1's estimate.
    EXPECT_EQ(d.params(6 + 10 - 3 + 1), kMissing);
    EXPECT_EQ(d.abundance(6, 1), kMissing);
    // Year 1's spawning biomass needs the abundance at age 6 of the unobserved cohort 1, so it is
    // missing; year 2 does not depend on that cohort.
    EXPECT_EQ(d.summary_ssb(1), kMissing);
    EXPECT_NE(d.summary_ssb(2), kMissing);
    EXPECT_EQ(d.residuals(1, 6, 1), kMissing);
}

TEST_F(ModelFit, UndeterminedCohortGivesDoubtfulSolution) {
    // Every cell of cohort 8 has weight 0: the cohort counts as observed, but nothing
    // fixes its abundance.
    FitTestData d = synthetic();
    for (int s = 1; s <= 2; ++s)
        for (int a = 1; a <= 6; ++a) {
            // Cohort 8 is at age a in year a + 2, so ages 1..6 fall in years 3..8, all inside the
            // model window.
            const int y = a + 8 - 6;
            if (y >= 1 && y <= 10) d.survey_wts(s, a, y) = 0.0;
        }
    // With no biomass weights, the biomass series cannot fix cohort 8 either.
    d.bsurvey_wts.fill(kMissing);
    FitArgs args = d.args(FitMode::standard);
    LineBuffer out;
    ScriptedPrompts prompts(false);
    kovra_model_fit(args, out, prompts);
    EXPECT_EQ(d.error.ifail, 7);
    EXPECT_EQ(d.error.fit_verdict, "Doubtful solution");
    // Only the undetermined cohort loses its standard error; its estimate and its neighbours'
    // standard errors remain.
    EXPECT_EQ(d.se_r(8), kMissing);
    EXPECT_NE(d.est_r(8), kMissing);
    EXPECT_NE(d.se_r(7), kMissing);
    EXPECT_NE(d.se_f(3), kMissing);
    EXPECT_FALSE(contains_non_number(out.lines));
    EXPECT_FALSE(contains_non_number(file_lines("kovravar.dat")));
    EXPECT_FALSE(file_lines("nag_advisory.txt").empty());
}

TEST_F(ModelFit, BudgetRunsOutAndTheUserIsAsked) {
    FitOptions tight;
    // Four evaluations per parameter stops each run early with result code 2, which triggers the
    // re-run question.
    tight.minimiser.evaluations_per_parameter = 4;  // about two iterations a run
    for (FitMode mode : {FitMode::standard, FitMode::peel, FitMode::scan}) {
        for (bool yes : {false, true}) {
            FitTestData d = synthetic();
            FitArgs args = d.args(mode);
            LineBuffer out;
            ScriptedPrompts prompts(yes);
            kovra_model_fit(args, out, prompts, tight);
            auto count = [&](const char* text) {
                return std::count(out.lines.begin(), out.lines.end(), std::string(text));
            };
            // Scan mode never asks, so the run simply ends with code 2.
            if (mode == FitMode::scan) {
                EXPECT_EQ(prompts.asked, 0);
                EXPECT_EQ(d.error.ifail, 2);
                continue;
            }
            ASSERT_GE(prompts.asked, 1);
            EXPECT_EQ(prompts.last_text, rerun_question());
            // Only standard mode prints the poor-convergence line, once per question, and the
            // re-fit line, once per "yes".
            const int poor = mode == FitMode::standard ? prompts.asked : 0;
            const int refits = mode == FitMode::standard && yes ? prompts.asked : 0;
            EXPECT_EQ(count("ifail = 2: poor convergence"), poor);
            EXPECT_EQ(count("Re-fitting model with new starting values..."), refits);
            // With "yes" the fit runs again from new start values until a run converges; with "no"
            // it stops after the first question.
            if (yes) {
                EXPECT_GE(prompts.asked, 2);
                EXPECT_EQ(d.error.ifail, 0);
                EXPECT_EQ(d.error.fit_verdict, "Good solution");
            } else {
                EXPECT_EQ(prompts.asked, 1);
                EXPECT_EQ(d.error.ifail, 2);
                EXPECT_EQ(d.error.fit_verdict, "Poor convergence");
            }
            if (mode == FitMode::peel) {
                EXPECT_EQ(out.lines, (std::vector<std::string>{"", result_line(d.error)}));
            }
        }
    }
}

TEST_F(ModelFit, StandardReportAndFiles) {
    // Three ages from 2 (ages 2-4) over five years from 2001, with the reference age 3 at position
    // 2.
    FitTestData d(3, 5, 1, 1);
    d.first_age = 2;
    d.first_year = 2001;
    d.ref_age = 3;
    d.mean_f_first_age = 3;
    d.mean_f_last_age = 4;
    d.lambda = 0.5;
    generate(d, testing::smooth_effects(3, 5, 2));
    // The misfit gives non-zero residuals; the missing value at age 4 in 2004 should show up in
    // kovra_res.dat.
    d.survey(1, 1, 2) *= 1.1;  // a little misfit
    d.survey(1, 3, 4) = kMissing;
    FitArgs args = d.args(FitMode::standard);
    LineBuffer out;
    ScriptedPrompts prompts(false);
    kovra_model_fit(args, out, prompts);
    ASSERT_EQ(d.error.ifail, 0);
    const auto& L = out.lines;
    EXPECT_FALSE(contains_non_number(L));

    auto find = [&](const std::string& text) {
        return std::find(L.begin(), L.end(), text) - L.begin();
    };
    const std::vector<std::string> order{"Mean standardised index 1",
                                         "Age-structured data coverage",
                                         "Fitting model...",
                                         "Age effects:",
                                         "Year effects:",
                                         "Cohort effects:",
                                         "Residuals: age-structured index  1",
                                         "Residuals: biomass index  1",
                                         "Total mortality",
                                         "Abundance",
                                         "Stock summary"};
    // Every heading must be present, and each must come after the one before it.
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_LT(find(order[i]), long(L.size())) << order[i];
        if (i > 0) {
            EXPECT_LT(find(order[i - 1]), find(order[i])) << order[i];
        }
    }
    EXPECT_EQ(L.front(), "");
    // find returns L.size() when the text is absent: with every biomass value fitted, the coverage
    // section is left out.
    EXPECT_EQ(find("Biomass data coverage"), long(L.size()));  // every value is fitted
    const auto ages = find("Age effects:");
    EXPECT_EQ(L[ages + 2], "age       est       se  initial");
    // The age takes 4 characters and each value 9, with four decimals and NA right-aligned.
    EXPECT_EQ(L[ages + 4], "   3   1.0000       NA   1.0000");  // the reference age
    EXPECT_EQ(L[ages + 5].substr(0, 4), "   4");
    EXPECT_EQ(L[ages + 5].substr(4), L[ages + 4].substr(4));  // the oldest age repeats
    const auto years = find("Year effects:");
    EXPECT_EQ(L[years + 2], "year      est       se  initial");
    // 31 characters: 4 for the year and 9 for each of three values; years + 7 is the fifth year,
    // 2005.
    EXPECT_EQ(L[years + 3].size(), 31u);
    EXPECT_EQ(L[years + 7].substr(0, 4), "2005");
    EXPECT_EQ(L[years + 7].substr(22), "   1.0000");  // mean of three start values
    const auto cohorts = find("Cohort effects:");
    EXPECT_EQ(L[cohorts + 2], "yc        est       se  initial");
    // Cohorts run from 2001 - 4 = 1997 to 2005 - 2 = 2003: seven rows, na + ny - 1 = 3 + 5 - 1.
    EXPECT_EQ(L[cohorts + 3].substr(0, 4), "1997");  // oldest age 4 in 2001
    EXPECT_EQ(L[cohorts + 9].substr(0, 4), "2003");  // age 2 in 2005
    EXPECT_EQ(L[cohorts + 10], "");
    EXPECT_EQ(L[cohorts + 11].substr(0, 4), "RSS ");
    // The sum of squares is right-aligned in 20 characters after "RSS "; the failing test below
    // expects NA there.
    EXPECT_EQ(L[cohorts + 11].size(), 24u);
    EXPECT_EQ(L[cohorts + 12], "IFAIL       0 (Good solution)");
    const auto summary = find("Stock summary");
    EXPECT_EQ(L[summary + 2],
              "Year       Rec                 SSB                 TSB             Mean Z 3-4");
    EXPECT_EQ(L[summary + 3], kStockSummaryUnits);
    // The stock summary closes the report, its five rows following the units line.
    ASSERT_EQ(L.size(), std::size_t(summary + 4 + 5));
    for (int y = 1; y <= 5; ++y) {
        const std::string& row = L[std::size_t(summary + 3 + y)];
        // Each row is the year in 4 characters and eight 10-character fields; the SSB and TSB
        // variance fields begin at columns 34 and 54.
        EXPECT_EQ(row.size(), 84u);
        EXPECT_EQ(row.substr(0, 4), std::to_string(2000 + y));
        EXPECT_EQ(row.substr(34, 10), "        NA");  // no variance of SSB
        EXPECT_EQ(row.substr(54, 10), "        NA");  // nor of TSB
    }

    // kovra_sum.dat: the same rows under its own heading.
    const auto sum = file_lines("kovra_sum.dat");
    ASSERT_EQ(sum.size(), 6u);
    EXPECT_EQ(sum[0], kSummaryFileHeading);
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(sum[std::size_t(y)], L[std::size_t(summary + 3 + y)]);

    // kovravar.dat: N = 12 rows of 12 values in 8 characters.
    const auto var = file_lines("kovravar.dat");
    // 12 = 2 * 5 + 2 * 3 - 4 parameters, each row holding 12 values of 8 characters (96).
    ASSERT_EQ(var.size(), 12u);
    for (const auto& line : var) EXPECT_EQ(line.size(), 96u);

    // kovra_res.dat: per year the series, the year and three residuals, then the
    // biomass series numbered after the age-structured one.
    const auto res = file_lines("kovra_res.dat");
    ASSERT_EQ(res.size(), 10u);
    for (int y = 1; y <= 5; ++y) {
        const std::string& line = res[std::size_t(y - 1)];
        // The series in 6 characters, two spaces and the year make 12 characters, followed by one
        // 15-character residual per age.
        ASSERT_EQ(line.size(), 12u + 3 * 15);
        EXPECT_EQ(line.substr(0, 12), "     1  " + std::to_string(2000 + y));
        for (int a = 1; a <= 3; ++a)
            EXPECT_NEAR(std::stod(line.substr(std::size_t(12 + 15 * (a - 1)), 15)),
                        d.residuals(1, a, y), 1e-5);
        const std::string& bline = res[std::size_t(4 + y)];
        // The biomass line carries one residual and is numbered 2, after the single age-structured
        // series.
        ASSERT_EQ(bline.size(), 27u);
        EXPECT_EQ(bline.substr(0, 12), "     2  " + std::to_string(2000 + y));
    }
    // Column 12 + 15 * 2 = 42 is age 4, the third model age.
    EXPECT_EQ(res[3].substr(42), "   -9.90000E+01");  // the missing index at age 4 in 2004
}

// Biomass index values that cannot enter the fit are told before it: per series how many
// are fitted, then the years left out for the same reasons, with the reasons. The
// residual table shows them as missing.
TEST_F(ModelFit, BiomassValuesLeftOutAreToldBeforeTheFit) {
    // Ages start from the data's default here; year class 1985 = 1991 - 6 makes age 6 the oldest
    // in 1991.
    FitTestData d(6, 10, 1, 2);
    d.first_year = 1991;
    d.ref_age = 2;
    generate(d, testing::smooth_effects(6, 10, 2));
    // Cohort 1's only cell is removed, so 1991's spawning biomass cannot be predicted for either
    // series.
    d.survey(1, 6, 1) = kMissing;  // year class 1985 is seen only at age 6 in 1991
    d.stockwt(6, 3) = d.stockwt(6, 5) = kMissing;
    d.stockwt(5, 4) = d.stockwt(6, 4) = d.maturity(5, 4) = d.maturity(6, 4) = kMissing;
    d.bsurvey(1, 7) = 0.0;
    d.bsurvey_wts(1, 8) = kMissing;
    // Series 1 then has 9 values; it leaves out 1991, 1993, 1994, 1995, 1997 and 1998, so 3 are
    // fitted. Series 2 keeps 10 values and leaves out only the four years without a prediction,
    // fitting 6.
    d.bsurvey(1, 10) = kMissing;  // no index value: nothing to leave out
    FitArgs args = d.args(FitMode::standard);
    // The report shows the name without its trailing spaces; series 2 has no name and so no
    // parentheses.
    args.bsurvey_names = {"ACOUSTIC  "};
    LineBuffer out;
    ScriptedPrompts prompts(false);
    kovra_model_fit(args, out, prompts);
    EXPECT_EQ(d.error.ifail, 0);

    const std::string cannot = ", so the spawning biomass cannot be predicted.";
    const std::vector<std::string> notice = {
        "",
        "Biomass data coverage",
        "",
        "Biomass index 1 (ACOUSTIC): 9 index values in 1991-1999, 3 of them fitted.",
        "  Left out in 1991: year class 1985 has no age-structured index" + cannot,
        "  Left out in 1993, 1995: no stock weight at age 6" + cannot,
        "  Left out in 1994: no stock weight or maturity at ages 5-6" + cannot,
        "  Left out in 1997: the index value is 0 or below.",
        "  Left out in 1998: its weight is missing or below 0.",
        "Biomass index 2: 10 index values in 1991-2000, 6 of them fitted.",
        "  Left out in 1991: year class 1985 has no age-structured index" + cannot,
        "  Left out in 1993, 1995: no stock weight at age 6" + cannot,
        "  Left out in 1994: no stock weight or maturity at ages 5-6" + cannot,
        ""};
    const auto& L = out.lines;
    const auto at = std::find(L.begin(), L.end(), "Biomass data coverage");
    ASSERT_NE(at, L.end());
    ASSERT_GE(L.end() - at, long(notice.size()) - 1);
    // The notice starts at the blank line before its heading and is followed directly by "Fitting
    // model...".
    EXPECT_EQ(std::vector<std::string>(at - 1, at - 1 + long(notice.size())), notice);
    EXPECT_EQ(*(at - 1 + long(notice.size())), "Fitting model...");

    for (int y = 1; y <= 10; ++y) {
        const bool year_out = y == 1 || (y >= 3 && y <= 5);
        // Series 1 also has no residual for the zero value, the missing weight and the missing
        // value.
        EXPECT_EQ(is_missing(d.bresiduals(1, y)), year_out || y == 7 || y == 8 || y == 10) << y;
        EXPECT_EQ(is_missing(d.bresiduals(2, y)), year_out) << y;
    }
}

// The fit computes a value and leaves the data model alone; storing writes it there.
TEST_F(ModelFit, ComputingStoresNothingUntilTheResultIsStored) {
    FitTestData d = synthetic();
    FitArgs args = d.args(FitMode::standard);
    LineBuffer out;
    ScriptedPrompts prompts(false);
    FitReport report(out, args);
    // fit_survey_model only computes: the data model keeps the missing value and an empty verdict,
    // and no file is written.
    const FitResult result = fit_survey_model(args, report, prompts);
    ASSERT_FALSE(result.refused());
    EXPECT_EQ(result.error.ifail, 0);
    for (const auto* v : {&d.params, &d.est_s, &d.est_r, &d.summary_ssb})
        v->view().for_each([](const double& x) { EXPECT_EQ(x, kMissing); });
    d.residuals.view().for_each([](const double& x) { EXPECT_EQ(x, kMissing); });
    EXPECT_EQ(d.error.fit_verdict, "");
    EXPECT_EQ(out.lines.back(), "");  // the report stops after "Fitting model..."
    EXPECT_FALSE(fs::exists("kovravar.dat"));

    store_fit_result(result, args);
    EXPECT_EQ(d.error.fit_verdict, "Good solution");
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(d.est_s(a), result.derived.age.est(a));
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(d.summary_ssb(y), result.derived.ssb(y));
    EXPECT_EQ(d.residuals(2, 3, 4), result.residuals(2, 3, 4));
    // The data model counts from 1 while the result's params vector counts from 0.
    EXPECT_EQ(d.params(1), result.params[0]);
}

// A fit whose residuals or sum of squares are not finite ends in failure, code 4, and
// says why after its result line; the report and the files show no value that is not a
// number, the sum of squares as NA.
TEST_F(ModelFit, FitThatCannotBeEvaluatedFailsAndSaysWhy) {
    for (const double zprop : {5e299, 1e308}) {
        FitTestData d = synthetic();
        // Both huge values make the fit's residuals or sum of squares non-finite.
        d.zprop.fill(zprop);  // the spawning biomass underflows to 0: no log of it
        FitArgs args = d.args(FitMode::standard);
        LineBuffer out;
        ScriptedPrompts prompts(false);
        kovra_model_fit(args, out, prompts);
        EXPECT_EQ(d.error.ifail, 4);
        EXPECT_EQ(d.error.fit_verdict, "Poor convergence");
        const auto& L = out.lines;
        // A non-finite sum of squares is printed as NA, right-aligned in the same 20 characters.
        const auto rss = std::find(L.begin(), L.end(), "RSS " + std::string(18, ' ') + "NA");
        ASSERT_NE(rss, L.end());
        ASSERT_LT(rss + 2, L.end());
        EXPECT_EQ(rss[1], "IFAIL       4 (Poor convergence)");
        // The reason follows the result line and names the non-finite value.
        EXPECT_EQ(rss[2].substr(0, 16), "The fit failed: ");
        EXPECT_NE(rss[2].find("not finite"), std::string::npos) << rss[2];
        EXPECT_FALSE(contains_non_number(L));
        for (const char* name : {"kovravar.dat", "kovra_sum.dat", "kovra_res.dat",
                                 "nag_advisory.txt", "nag_error.txt"})
            EXPECT_FALSE(contains_non_number(file_lines(name))) << name;
        // nag_error.txt holds a single line that names the result code.
        ASSERT_EQ(file_lines("nag_error.txt").size(), 1u);
        EXPECT_NE(file_lines("nag_error.txt")[0].find("result code 4"), std::string::npos);
    }
}

TEST_F(ModelFit, PeelPrintsOnlyItsResultLine) {
    FitTestData d = synthetic();
    FitArgs args = d.args(FitMode::peel);
    LineBuffer out;
    ScriptedPrompts prompts(false);
    kovra_model_fit(args, out, prompts);
    // Peel mode prints only a blank line and the result line, and writes kovravar.dat and the
    // message files but not the summary or residual files.
    EXPECT_EQ(out.lines, (std::vector<std::string>{"", "IFAIL       0 (Good solution)"}));
    EXPECT_TRUE(fs::exists("kovravar.dat"));
    EXPECT_FALSE(fs::exists("kovra_sum.dat"));
    EXPECT_FALSE(fs::exists("kovra_res.dat"));
    EXPECT_TRUE(fs::exists("nag_advisory.txt"));
    EXPECT_TRUE(fs::exists("nag_error.txt"));
}

TEST_F(ModelFit, FileThatCannotBeWrittenIsReportedAfterTheResults) {
    // Opening kovra_sum.dat fails because a directory already holds that name.
    fs::create_directory("kovra_sum.dat");  // a folder where the file should go
    FitTestData d = synthetic();
    FitArgs args = d.args(FitMode::standard);
    LineBuffer out;
    ScriptedPrompts prompts(false);
    // The throw comes after the results are stored, so ifail and summary_ssb are already set.
    EXPECT_THROW(kovra_model_fit(args, out, prompts), OutputFileError);
    EXPECT_EQ(d.error.ifail, 0);
    EXPECT_NE(d.summary_ssb(5), kMissing);
    // The last summary row is year 1991 + 10 - 1 = 2000; kovravar.dat was already written before
    // kovra_sum.dat failed.
    EXPECT_EQ(out.lines.back().substr(0, 4), "2000");  // the report ran to its last row
    EXPECT_TRUE(fs::exists("kovravar.dat"));
}

}  // namespace
}  // namespace kovra
