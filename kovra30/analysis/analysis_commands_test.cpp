/*
 * Tests the analysis commands on synthetic stocks loaded into a DataModel, each command test
 * running in a temporary current folder so that its result files can be read back. The helpers at
 * the top build the data (Shape, synthetic, loaded) and inspect the captured text (count,
 * last_lines), which the commands write line by line into a LineBuffer. Several tests rerun the
 * model fit directly on a trimmed FitTestData and compare its results, value for value, with what
 * the command left in the data model. Unwritable files are simulated by creating a folder under
 * the file's name.
 */
#include "analysis_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "analysis/age_regressions.h"
#include "model/missing.h"
#include "report/output_file.h"
#include "temp_dir.h"
#include "testing/fit_test_data.h"

namespace kovra {
namespace {

using test_helpers::read_crlf_lines;
using test_helpers::TempCurrentDir;
using testing::FitTestData;

// Answers every question with No and counts them.
struct CountingPrompts : Prompts {
    // The comma operator counts the question and then answers No; the tests expect asked to stay
    // 0, since none of these commands should ask anything.
    bool ask_yes_no(const std::string&) override { return ++asked, false; }
    int asked = 0;
};

// The defaults give 5 ages from age 1, years 1991..1998, two surveys and one biomass index; tests
// override single fields with designated initializers.
struct Shape {
    int na = 5, ny = 8, ns = 2, nb = 1;
    int first_age = 1, first_year = 1991;
    int ref_age = 2, mean_f_first_age = 2, mean_f_last_age = 3;
    double lambda = 0.0;
};

// Indices that follow the model exactly, for a stock of the given shape.
FitTestData synthetic(const Shape& sh) {
    FitTestData d(sh.na, sh.ny, sh.ns, sh.nb);
    d.first_age = sh.first_age;
    d.first_year = sh.first_year;
    d.ref_age = sh.ref_age;
    d.mean_f_first_age = sh.mean_f_first_age;
    d.mean_f_last_age = sh.mean_f_last_age;
    d.lambda = sh.lambda;
    // Survey 1 gets rho 0 and survey 2 gets 0.5, so the two surveys are not identical.
    for (int s = 1; s <= sh.ns; ++s) d.survey_rho(s) = 0.5 * (s - 1);
    for (int a = 1; a <= sh.na; ++a)
        for (int y = 1; y <= sh.ny; ++y) {
            // Stock weight grows by 0.2 per age position, and maturity is 0.5 below position 3 and
            // 1.0 from it, so every SSB term is present unless a test removes one.
            d.stockwt(a, y) = 0.2 * a;
            d.maturity(a, y) = a >= 3 ? 1.0 : 0.5;
            d.zprop(a, y) = 0.25;
        }
    // The reference position is kept within 1..na - 1, and the max keeps the upper bound at least
    // 1 so clamp stays valid for a single age. Ages 2..5 with ref_age 3 give position 2; na = 1
    // gives position 1.
    const int ref_position = std::clamp(sh.ref_age - sh.first_age + 1, 1, std::max(sh.na - 1, 1));
    generate(d, testing::smooth_effects(sh.na, sh.ny, ref_position));
    return d;
}

// The load is checked with EXPECT rather than ASSERT, so the model is still returned and the
// remaining checks of the test still run.
DataModel loaded(const Shape& sh, int num_retro_years, bool run_retro) {
    DataModel dm;
    EXPECT_TRUE(testing::load_data_model(dm, synthetic(sh), num_retro_years, run_retro));
    return dm;
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

// n is capped at the line count, so asking for more lines than were printed returns them all
// instead of stepping before begin().
std::vector<std::string> last_lines(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.end() - std::ptrdiff_t(std::min(n, lines.size())), lines.end()};
}

const std::vector<std::string> kAnalysisComplete = {"", "Analysis complete.", ""};
const std::vector<std::string> kScanComplete = {"", "Scan complete.", ""};

// The three argument tables: each section starts at the data model's element of the
// window's first series, age and year, and spans the window.
TEST(FitArguments, SectionsOfTheThreeKindsOfFit) {
    // Ages start at 2, so the window spans ages 2..6 and fa, la, fy and ly are that window's ends.
    const Shape sh{.na = 5, .ny = 8, .ns = 2, .nb = 1, .first_age = 2, .first_year = 1991};
    DataModel dm = loaded(sh, 3, true);
    const int fa = 2, la = 6, fy = 1991, ly = 1998;

    const FitArgs st = standard_fit_args(dm);
    EXPECT_EQ(st.mode, FitMode::standard);
    EXPECT_EQ(st.num_years, 8);
    // The fit's arrays start at 1: element (1, 1, 1) must be the same memory as survey 1 at age fa
    // in year fy, and the last element must match the window's last age and year.
    EXPECT_EQ(&st.survey(1, 1, 1), &dm.survey(1, fa, fy));
    EXPECT_EQ(&st.survey_q(2, 5, 8), &dm.survey_q(2, la, ly));
    EXPECT_EQ(st.survey.extent(2), 8);
    EXPECT_EQ(&st.bsurvey(1, 8), &dm.bsurvey(1, ly));
    EXPECT_EQ(&st.zprop(5, 1), &dm.zprop(la, fy));
    EXPECT_EQ(&st.abundance(1, 1), &dm.abundance(fa, fy));
    EXPECT_EQ(&st.summary_ssb(8), &dm.summary_ssb(ly));
    EXPECT_EQ(&st.residuals(2, 5, 8), &dm.residuals(2, la, ly));
    EXPECT_EQ(st.params.extent(0), dm.params.size());
    EXPECT_EQ(st.error, &dm.kovra_error);

    // Peels 1 and 3 show that the year extent shrinks by k while the first year stays 1991, so fit
    // year 8 - k is calendar year ly - k.
    for (int k : {1, 3}) {
        const FitArgs p = peel_fit_args(dm, k);
        EXPECT_EQ(p.mode, FitMode::peel);
        EXPECT_EQ(p.num_years, 8 - k);
        EXPECT_EQ(p.first_year, fy);
        EXPECT_EQ(p.survey.extent(2), 8 - k);
        EXPECT_EQ(&p.survey(2, 5, 8 - k), &dm.survey(2, la, ly - k));
        EXPECT_EQ(p.bsurvey_wts.extent(1), 8 - k);
        EXPECT_EQ(p.stockwt.extent(1), 8 - k);
        EXPECT_EQ(&p.params(1), &dm.params_retro(k, 1));
        // The parameter row keeps the full length of the standard vector even though a peel
        // estimates fewer parameters.
        EXPECT_EQ(p.params.extent(0), dm.params.size());  // the whole row
        EXPECT_EQ(&p.est_r(12), &dm.est_r_retro(k, 12));
        EXPECT_EQ(p.error, &dm.kovra_error_retro(k));
        EXPECT_EQ(&p.abundance(5, 8 - k), &dm.abundance_retro(k, la, ly - k));
        EXPECT_EQ(p.summary_meanz.extent(0), 8 - k);
        EXPECT_EQ(&p.summary_meanz(1), &dm.summary_meanz_retro(k, fy));
        EXPECT_EQ(&p.var_tsb(8 - k), &dm.var_tsb_retro(k, ly - k));
        EXPECT_EQ(&p.residuals(2, 1, 8 - k), &dm.residuals_retro(k, 2, fa, ly - k));
        EXPECT_EQ(&p.bresiduals(1, 1), &dm.bresiduals_retro(k, 1, fy));
    }

    // The scan copies of the window are filled by hand here, since scan_fit_args reads only those,
    // and ref_age 4 and lambda 2.5 must pass through into the arguments unchanged.
    dm.scan_num_surveys = 2;
    dm.scan_first_age = fa, dm.scan_last_age = la, dm.scan_num_ages = 5;
    dm.scan_first_year = fy, dm.scan_last_year = ly, dm.scan_num_years = 8;
    dm.scan_ref_age = 4;
    dm.scan_lambda = 2.5;
    const FitArgs sc = scan_fit_args(dm);
    EXPECT_EQ(sc.mode, FitMode::scan);
    EXPECT_EQ(sc.ref_age, 4);
    EXPECT_EQ(sc.lambda, 2.5);
    EXPECT_EQ(&sc.survey(1, 1, 1), &dm.survey_scan(1, fa, fy));
    EXPECT_EQ(&sc.survey_q(2, 5, 8), &dm.survey_q_scan(2, la, ly));
    EXPECT_EQ(&sc.survey_wts(1, 2, 3), &dm.survey_wts_scan(1, fa + 1, fy + 2));
    // Only the survey residuals go to the scan array; the biomass residuals, abundances and
    // parameters share the standard arrays.
    EXPECT_EQ(&sc.residuals(1, 1, 1), &dm.residuals_scan(1, fa, fy));
    EXPECT_EQ(&sc.bresiduals(1, 1), &dm.bresiduals(1, fy));
    EXPECT_EQ(&sc.abundance(5, 8), &dm.abundance(la, ly));
    EXPECT_EQ(&sc.params(1), &dm.params(1));
    EXPECT_EQ(sc.error, &dm.kovra_error);
}

// Each test gets a fresh temporary current folder, an empty line buffer and a prompt counter.
class Commands : public ::testing::Test {
  protected:
    TempCurrentDir dir_;
    LineBuffer out_;
    CountingPrompts prompts_;
};

TEST_F(Commands, StandardAnalysisWithRetrospectivePeels) {
    const Shape sh;  // years 1991..1998
    DataModel dm = loaded(sh, 3, true);
    standard_analysis(dm, out_, prompts_);

    EXPECT_TRUE(dm.model_fitted);
    // The peels run after the standard fit, so the model's fit mode is left at peel.
    EXPECT_EQ(dm.fit_mode, FitMode::peel);
    EXPECT_EQ(prompts_.asked, 0);
    EXPECT_EQ(dm.kovra_error.ifail, 0);
    const auto& lines = out_.lines;
    for (int k = 1; k <= 3; ++k) {
        const std::string peel =
            "Running retrospective analysis: last year =   " + std::to_string(1998 - k);
        const auto at = std::find(lines.begin(), lines.end(), peel);
        ASSERT_NE(at, lines.end()) << peel;
        // Each peel heading stands between blank lines, and the line after the trailing blank
        // reports that peel's IFAIL.
        EXPECT_EQ(at[-1], "");
        EXPECT_EQ(at[1], "");
        EXPECT_EQ(at[2], "IFAIL       0 (Good solution)");
        EXPECT_EQ(dm.kovra_error_retro(k).ifail, 0);
    }
    EXPECT_EQ(count(lines, "Retrospective summaries"), 1);
    EXPECT_EQ(last_lines(lines, 3), kAnalysisComplete);

    // Peel 0 is a copy of the whole result arrays, the missing margins included.
    for (int y = 1990; y <= 1999; ++y) EXPECT_EQ(dm.summary_ssb_retro(0, y), dm.summary_ssb(y));
    for (int p = 1; p <= dm.num_params(); ++p) EXPECT_EQ(dm.params_retro(0, p), dm.params(p));
    EXPECT_EQ(dm.residuals_retro(0, 2, 3, 1995), dm.residuals(2, 3, 1995));
    EXPECT_EQ(dm.se_r_retro(0, 12), dm.se_r(12));

    // Peel k holds its own window and the missing value after its last year.
    for (int k = 1; k <= 3; ++k) {
        for (int y = 1991; y <= 1998; ++y)
            EXPECT_EQ(is_missing(dm.summary_ssb_retro(k, y)), y > 1998 - k) << k << " " << y;
        // n is the number of parameters a fit of 8 - k years and 5 ages estimates: k = 1 gives 20,
        // so element 21 of that row stays missing, as does the abundance in the first year after
        // the peel.
        const int n = 2 * (8 - k) + 2 * 5 - 4;
        EXPECT_FALSE(is_missing(dm.params_retro(k, n)));
        EXPECT_TRUE(is_missing(dm.params_retro(k, n + 1)));
        EXPECT_TRUE(is_missing(dm.abundance_retro(k, 3, 1998 - k + 1)));
    }

    // The last peel is the fit of the shortened data set, and nothing else.
    FitTestData d = synthetic(sh), e(sh.na, 5, sh.ns, sh.nb);
    e.first_year = sh.first_year, e.ref_age = sh.ref_age;
    e.mean_f_first_age = sh.mean_f_first_age, e.mean_f_last_age = sh.mean_f_last_age;
    for (int s = 1; s <= sh.ns; ++s) {
        e.survey_rho(s) = d.survey_rho(s);
        for (int a = 1; a <= sh.na; ++a)
            for (int y = 1; y <= 5; ++y) e.survey(s, a, y) = d.survey(s, a, y);
    }
    for (int a = 1; a <= sh.na; ++a)
        for (int y = 1; y <= 5; ++y) {
            e.stockwt(a, y) = d.stockwt(a, y), e.maturity(a, y) = d.maturity(a, y);
            e.zprop(a, y) = d.zprop(a, y);
            e.bsurvey(1, y) = d.bsurvey(1, y);
        }
    // A direct fit of the shortened data must give exactly the values the command stored in row 3,
    // so exact equality is checked.
    FitArgs args = e.args(FitMode::scan);
    kovra_model_fit(args, out_, prompts_);
    for (int y = 1; y <= 5; ++y) {
        // Fit year y of e corresponds to calendar year 1990 + y in the data model.
        EXPECT_EQ(dm.summary_ssb_retro(3, 1990 + y), e.summary_ssb(y)) << y;
        EXPECT_EQ(dm.summary_meanz_retro(3, 1990 + y), e.summary_meanz(y)) << y;
        EXPECT_EQ(dm.bresiduals_retro(3, 1, 1990 + y), e.bresiduals(1, y)) << y;
    }
    EXPECT_EQ(dm.params_retro(3, 7), e.params(7));

    const auto file = read_crlf_lines("kovra_retro.dat");
    // The file has 4 quantities for each of the 8 years; each record is a 7-character label, a
    // 4-digit year and one 9-character column for each of peels 0..3.
    ASSERT_EQ(file.size(), 4u * 8u);
    for (const auto& record : file) EXPECT_EQ(record.size(), 7u + 4u + 4u * 9u) << record;
    // The eighth record is the last year of the first quantity: peels 1..3 end before 1998, so
    // their three columns hold the missing value.
    EXPECT_EQ(file[7].substr(0, 11), "rec    1998");
    EXPECT_EQ(file[7].substr(20), "  -99.000  -99.000  -99.000");
}

// What the command runs, by the model window and the retrospective setting.
TEST_F(Commands, StandardAnalysisOutcomes) {
    struct Case {
        const char* name;
        int ny, num_retro_years;
        bool run_retro;
        int ref_age;
        int peels;                  // "Running retrospective analysis" lines
        std::size_t retro_records;  // 0: no kovra_retro.dat
        std::size_t record_width;
        int ifail;
    };
    // The cases run: no retrospective setting; 5 years with no peel rows beyond peel 0, so 4 × 5
    // records of one column; 4 years, too short; and a reference age of 9 that makes the fits fail
    // with IFAIL 1 while the peels and the file still go ahead.
    const Case cases[] = {
        {"no retrospective runs", 8, 3, false, 2, 0, 0, 0, 0},
        {"five years: peel 0 only", 5, 0, true, 2, 0, 20, 7 + 4 + 9, 0},
        {"four years: no peel rows", 4, -1, true, 2, 0, 0, 0, 0},
        {"failed standard fit", 8, 3, true, 9, 3, 32, 7 + 4 + 4 * 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("kovra_retro.dat");
        out_.lines.clear();
        Shape sh;
        sh.ny = c.ny;
        DataModel dm = loaded(sh, c.num_retro_years, c.run_retro);
        dm.ref_age = c.ref_age;
        standard_analysis(dm, out_, prompts_);

        EXPECT_TRUE(dm.model_fitted);
        EXPECT_EQ(dm.kovra_error.ifail, c.ifail);
        int peels = 0;
        for (const auto& line : out_.lines)
            if (line.starts_with("Running retrospective analysis: last year = ")) ++peels;
        EXPECT_EQ(peels, c.peels);
        for (int k = 1; k <= c.peels; ++k) EXPECT_EQ(dm.kovra_error_retro(k).ifail, c.ifail);
        EXPECT_EQ(last_lines(out_.lines, 3), kAnalysisComplete);
        EXPECT_EQ(count(out_.lines, "Retrospective summaries"), c.retro_records ? 1 : 0);
        // Peel 0 is copied only when the retrospective runs are on and the retrospective arrays
        // have rows.
        if (c.run_retro && c.num_retro_years >= 0) {
            EXPECT_EQ(dm.summary_rec_retro(0, 1991), dm.summary_rec(1991));
        }
        // With the retrospective runs off, the retrospective arrays stay entirely missing.
        if (!c.run_retro) {
            for (double v : dm.summary_rec_retro.data()) EXPECT_TRUE(is_missing(v));
        }

        const auto file = read_crlf_lines("kovra_retro.dat");
        EXPECT_EQ(file.size(), c.retro_records);
        for (const auto& record : file) EXPECT_EQ(record.size(), c.record_width);
    }
    // The refused retrospective runs say why.
    out_.lines.clear();
    Shape sh;
    sh.ny = 4;
    DataModel dm = loaded(sh, -1, true);
    standard_analysis(dm, out_, prompts_);
    EXPECT_EQ(count(out_.lines,
                    "Retrospective analyses need a model window of at least 5 "
                    "years; it has 4. No retrospective analyses were run."),
              1);
}

// A result file that cannot be written ends the command where it stands: the text says
// so, the analysis is not declared complete, and model_fitted is set only once the
// standard fit has completed.
TEST_F(Commands, UnwritableResultFileStopsTheCommand) {
    struct Case {
        const char* blocked;  // a folder of this name stands where the file should go
        bool scan;
        bool model_fitted;
        const char* stopped;
    };
    // Blocking the summary file leaves model_fitted false, so that file is written before the
    // standard fit counts as complete; blocking the retrospective file comes later, after it is
    // set. The scan never sets model_fitted.
    const Case cases[] = {
        {"kovra_sum.dat", false, false, "Analysis stopped."},
        {"kovra_retro.dat", false, true, "Analysis stopped."},
        {"kovra_scan.dat", true, false, "Scan stopped."},
        {"kovravar.dat", true, false, "Scan stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        std::filesystem::remove_all(c.blocked);
        std::filesystem::create_directory(c.blocked);
        out_.lines.clear();
        DataModel dm = loaded(Shape{}, 3, true);
        bool thrown = false;
        try {
            if (c.scan)
                sensitivity_scan(dm, out_, prompts_);
            else
                standard_analysis(dm, out_, prompts_);
        } catch (const OutputFileError& e) {
            thrown = true;
            // The exception's message must name the blocked file.
            EXPECT_NE(std::string(e.what()).find(c.blocked), std::string::npos);
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(dm.model_fitted, c.model_fitted);
        // The stopped command ends with a blank line, the error line, the stop line and a blank
        // line, and nothing follows them.
        const auto tail = last_lines(out_.lines, 4);
        EXPECT_EQ(tail[0], "");
        EXPECT_TRUE(tail[1].starts_with("Error writing file: " + std::string(c.blocked)))
            << tail[1];
        EXPECT_EQ(tail[2], c.stopped);
        EXPECT_EQ(tail[3], "");
        std::filesystem::remove_all(c.blocked);
    }
    // The scan stopped at its first run: its file has the heading and settings only.
    EXPECT_EQ(read_crlf_lines("kovra_scan.dat").size(), 2u);
}

// A lambda too wide for its 6 characters keeps its digits, apart from the reference age,
// and the columns after it stay under their headings.
TEST(ScanProgressLine, WideLambda) {
    // The wide value takes the padding of the next column, so the q(1) column still ends at
    // character 43 and the line keeps its 53 characters.
    struct Case {
        int run, ref_age;
        double lambda;
        const char* line;
    } cases[] = {
        {1, 2, 400.0, "Run   1 of  45:       2    400.00      1.00         0"},
        {43, 4, 1200.0, "Run  43 of  45:       4   1200.00      1.00         0"},
        {43, 4, 1e7, "Run  43 of  45:       4 10000000.00    1.00         0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan_progress_line(c.run, 45, c.ref_age, c.lambda, 1.0, 0), c.line);
}

TEST_F(Commands, ScanRunsTheGridInOrder) {
    // Ages 2..5 with mean Z ages 3..5 give 3 reference ages, so the scan runs 3 × 15 = 45 fits;
    // lambda 2.0 yields the grid 0, 1, 2, 4, 6.
    Shape sh{.na = 4, .ny = 6, .ns = 1, .nb = 0, .first_age = 2, .first_year = 2001};
    sh.ref_age = 3, sh.mean_f_first_age = 3, sh.mean_f_last_age = 5, sh.lambda = 2.0;
    DataModel dm = loaded(sh, 1, true);
    // The catchability at the first age is kept so the test can show that the scan changes only
    // its own copy.
    const double q_before = dm.survey_q(1, 2, 2003);
    sensitivity_scan(dm, out_, prompts_);

    EXPECT_EQ(prompts_.asked, 0);
    EXPECT_EQ(dm.fit_mode, FitMode::scan);
    EXPECT_FALSE(dm.model_fitted);
    const auto& lines = out_.lines;
    // 4 heading lines, one progress line per run and the 3 closing lines.
    ASSERT_EQ(lines.size(), 4u + 45u + 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"", "Scanning:", "",
                                        "                Ref age    Lambda      q(1)     IFAIL"}));
    EXPECT_EQ(lines[4], "Run   1 of  45:       3      0.00      1.00         0");
    EXPECT_EQ(lines[48], "Run  45 of  45:       5      6.00      0.10         0");
    int run = 0;
    for (int ref = 3; ref <= 5; ++ref)
        for (double lambda : {0.0, 1.0, 2.0, 4.0, 6.0})
            for (double q1 : {1.0, 0.5, 0.1}) {
                // Fixed columns: run number at 3..6, reference age at 17..22, lambda at 27..32 and
                // q(1) at 37..42.
                const std::string& line = lines[std::size_t(4 + run++)];
                ASSERT_EQ(line.size(), 53u);
                EXPECT_EQ(std::stoi(line.substr(3, 4)), run);
                EXPECT_EQ(line.substr(7, 10), " of  45:  ");
                EXPECT_EQ(std::stoi(line.substr(17, 6)), ref);
                EXPECT_EQ(std::stod(line.substr(27, 6)), lambda);
                EXPECT_EQ(std::stod(line.substr(37, 6)), q1);
            }
    EXPECT_EQ(last_lines(lines, 3), kScanComplete);

    const auto file = read_crlf_lines("kovra_scan.dat");
    // Two leading records, then one record for each of the 6 window years of each run; the last
    // run's final record is for 2006.
    EXPECT_EQ(file.size(), 2u + 45u * 6u);
    EXPECT_EQ(file.back().substr(0, 24), "  2006     5  6.00  0.10");

    // The last run stays: its settings, its copies of the data, and its results in the
    // standard result arrays, as a direct fit with its settings gives them.
    EXPECT_EQ(dm.scan_ref_age, 5);
    EXPECT_EQ(dm.scan_lambda, 6.0);
    EXPECT_EQ(dm.scan_q1, 0.1);
    // The scan's q(1) replaces the catchability at the first model age only, and only in the scan
    // copy; age 3 and the standard array keep their values.
    EXPECT_EQ(dm.survey_q_scan(1, 2, 2003), 0.1);
    EXPECT_EQ(dm.survey_q_scan(1, 3, 2003), q_before);
    EXPECT_EQ(dm.survey_q(1, 2, 2003), q_before);
    FitTestData d = synthetic(sh);
    // A direct fit with the last run's settings: reference age 5, lambda 6, and catchability 0.1
    // at the first age position in every year.
    d.ref_age = 5, d.lambda = 6.0;
    for (int y = 1; y <= 6; ++y) d.survey_q(1, 1, y) = 0.1;
    FitArgs args = d.args(FitMode::scan);
    kovra_model_fit(args, out_, prompts_);
    for (int y = 1; y <= 6; ++y) {
        EXPECT_EQ(dm.summary_rec(2000 + y), d.summary_rec(y)) << y;
        EXPECT_EQ(dm.summary_meanz(2000 + y), d.summary_meanz(y)) << y;
        // Calendar age 3 is position 2 of the direct fit.
        EXPECT_EQ(dm.residuals_scan(1, 3, 2000 + y), d.residuals(1, 2, y)) << y;
        EXPECT_TRUE(is_missing(dm.residuals(1, 3, 2000 + y)));  // untouched by the scan
    }
    // The margin year before the window stays missing, and the scan does not fill var_ssb.
    EXPECT_TRUE(is_missing(dm.summary_rec(2000)));
    EXPECT_TRUE(is_missing(dm.var_ssb(2003)));

    // The age effects follow the fit's reference-age rule: the oldest age 5 is held at
    // position 3, which the age below shares.
    for (int a = 1; a <= 4; ++a) {
        EXPECT_EQ(dm.s_scan(a), dm.est_s(a)) << a;
        EXPECT_EQ(dm.se_s_scan(a), dm.se_s(a)) << a;
    }
    // Positions 3 and 4 both read 1.0, and the held position has no standard error.
    EXPECT_EQ(dm.s_scan(3), 1.0);
    EXPECT_EQ(dm.s_scan(4), 1.0);
    EXPECT_TRUE(is_missing(dm.se_s_scan(3)));
}

// Reversed mean Z ages leave no reference age to run: 4 heading lines, the 3 closing lines, and a
// file of two records.
TEST_F(Commands, ScanEdgeCases) {
    // Mean Z ages in the wrong order: no run, the file holds its two leading records.
    Shape sh{.na = 4, .ny = 6, .ns = 1, .nb = 0};
    sh.mean_f_first_age = 3, sh.mean_f_last_age = 2;
    DataModel dm = loaded(sh, 1, false);
    sensitivity_scan(dm, out_, prompts_);
    EXPECT_EQ(out_.lines.size(), 4u + 3u);
    EXPECT_EQ(last_lines(out_.lines, 3), kScanComplete);
    EXPECT_EQ(read_crlf_lines("kovra_scan.dat").size(), 2u);

    // A biomass index value that the runs leave out is told once, before the runs.
    out_.lines.clear();
    DataModel bio = loaded(Shape{.na = 4, .ny = 6, .ns = 1, .nb = 1}, 1, false);
    // Without the stock weight at age 4 in 1993, the spawning biomass for that year cannot be
    // predicted, so that index value is left out of every run.
    bio.stockwt(4, 1993) = kMissing;
    sensitivity_scan(bio, out_, prompts_);
    EXPECT_EQ(std::vector<std::string>(out_.lines.begin(), out_.lines.begin() + 7),
              (std::vector<std::string>{
                  "", "Biomass data coverage", "",
                  "Biomass index 1: 6 index values in 1991-1996, 5 of them fitted.",
                  "  Left out in 1993: no stock weight at age 4, so the spawning biomass cannot "
                  "be predicted.",
                  "", "Scanning:"}));
    EXPECT_EQ(count(out_.lines, "Biomass data coverage"), 1);
    EXPECT_TRUE(is_missing(bio.bresiduals(1, 1993)));
    EXPECT_FALSE(is_missing(bio.bresiduals(1, 1994)));

    // A single model age: refused before anything is written.
    std::filesystem::remove("kovra_scan.dat");
    out_.lines.clear();
    // The single-age case removes any old scan file first, so the check below shows that nothing
    // at all was written.
    DataModel one = loaded(Shape{.na = 1, .ny = 6, .ns = 1, .nb = 0}, 1, false);
    one.mean_f_first_age = one.mean_f_last_age = 1;
    sensitivity_scan(one, out_, prompts_);
    EXPECT_EQ(out_.lines, (std::vector<std::string>{
                              "",
                              "The scan needs at least 2 model ages; the model window has 1. "
                              "No scan was run.",
                              ""}));
    EXPECT_FALSE(std::filesystem::exists("kovra_scan.dat"));

    // No data set: both commands say so and touch nothing.
    out_.lines.clear();
    // An empty model must be refused by both commands before either changes anything.
    DataModel none;
    standard_analysis(none, out_, prompts_);
    sensitivity_scan(none, out_, prompts_);
    EXPECT_EQ(
        count(out_.lines, "There is no data set to analyse: import Lowestoft VPA files first."), 2);
    EXPECT_FALSE(none.model_fitted);
}

// The regressions run on the model window of the selected series.
TEST_F(Commands, RegressionsAfterImport) {
    // Ages 0..3 and years 1990..1996 check that the window offsets are applied to the selected
    // series.
    const Shape sh{.na = 4, .ny = 7, .ns = 2, .nb = 0, .first_age = 0, .first_year = 1990};
    DataModel dm = loaded(sh, 2, false);
    regressions_after_import(dm, out_);
    EXPECT_EQ(count(out_.lines, "Linear regressions between log mean-std indices at age"), 1);
    EXPECT_EQ(count(out_.lines, "Survey 2"), 1);

    FitTestData d = synthetic(sh);
    // The expected regressions come from index_age_regressions called on the synthetic surveys for
    // 4 ages, 7 years and 2 surveys, with the same array bounds the model keeps.
    Array<AgeRegression, 3> expected({Bounds{1, 2}, Bounds{1, 4}, Bounds{1, 4}});
    Vec<std::string> names({Bounds{1, 2}}, "");
    LineBuffer direct;
    index_age_regressions(d.survey.view(), 4, 7, 2, expected.view(), names.view(), 0, direct);
    for (int s = 1; s <= 2; ++s)
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 4; ++x) {
                EXPECT_EQ(dm.age_regressions(s, y, x).slope, expected(s, y, x).slope);
                EXPECT_EQ(dm.age_regressions(s, y, x).x_values, expected(s, y, x).x_values);
            }
    // x_values[0] of survey 1 at age positions 3 and 1 is present, so the comparison above is not
    // between two missing values.
    EXPECT_FALSE(is_missing(dm.age_regressions(1, 3, 1).x_values[0]));
}

// A message file that cannot be written after the regressions: the text says so below
// their tables, and the error goes on to the caller.
TEST_F(Commands, UnwritableMessageFileAfterImportIsToldInTheText) {
    // Each message file is blocked in turn by a folder of its name.
    for (const char* blocked : {"nag_advisory.txt", "nag_error.txt"}) {
        SCOPED_TRACE(blocked);
        std::filesystem::create_directory(blocked);
        out_.lines.clear();
        DataModel dm = loaded(Shape{}, 3, false);
        EXPECT_THROW(regressions_after_import(dm, out_), OutputFileError);
        EXPECT_EQ(count(out_.lines, "Linear regressions between log mean-std indices at age"), 1);
        // The error line gives the file, the current folder and the system's reason, and it comes
        // after the regression tables.
        EXPECT_EQ(last_lines(out_.lines, 3),
                  (std::vector<std::string>{
                      "",
                      "Error writing file: " + std::string(blocked) + " in the folder " +
                          std::filesystem::current_path().string() + " (Is a directory)",
                      ""}));
        std::filesystem::remove_all(blocked);
    }
}

}  // namespace
}  // namespace kovra
