// The three real Lowestoft data sets from import to scan, as a user runs them: the
// import with the dialog's defaults, Analysis Standard with its retrospective peels,
// then Scan settings. Every reported value must be a number and every fit must end
// with a verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "analysis_commands.h"
#include "model/missing.h"
#include "testing/answer_no.h"
#include "testing/real_data.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using testing::AnswerNo;

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool has_non_number(const std::string& text) {
    for (const char* bad : {"nan", "NaN", "inf", "Inf"})
        if (text.find(bad) != std::string::npos) return true;
    return false;
}

// A number written as inf, infinity or nan in any case, standing as a word of its own.
bool has_non_number_any_case(const std::string& text) {
    static const std::regex non_number("(^|[^A-Za-z])(inf|infinity|nan)([^A-Za-z]|$)",
                                       std::regex::icase);
    return std::regex_search(text, non_number);
}

std::string joined(const LineBuffer& out) {
    std::string text;
    for (const auto& line : out.lines) text += line + "\n";
    return text;
}

// A copy of the data set, imported as the Import command does it; the test is skipped
// when the real data sets are absent.
class RealDataSet : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const fs::path folder = testing::real_data_folder(GetParam());
        if (!fs::exists(folder)) GTEST_SKIP() << "no real data at " << folder;
        copy_.emplace(folder);
        const auto imported = copy_->import_with_regressions(dm, out);
        ASSERT_TRUE(imported.loaded) << imported.message << " " << imported.detail;
    }
    const fs::path& dir() const { return copy_->dir(); }

    DataModel dm;
    LineBuffer out;
    AnswerNo answers;

  private:
    std::optional<testing::RealDataCopy> copy_;
};

TEST_P(RealDataSet, ImportsFitsWithPeelsAndScans) {
    standard_analysis(dm, out, answers);
    EXPECT_TRUE(dm.model_fitted);
    EXPECT_GE(dm.kovra_error.ifail, 0);
    EXPECT_LE(dm.kovra_error.ifail, 8);
    EXPECT_FALSE(dm.kovra_error.fit_verdict.empty());
    for (int k = 1; k <= dm.num_retro_years; ++k)
        EXPECT_FALSE(dm.kovra_error_retro(k).fit_verdict.empty()) << "peel " << k;

    sensitivity_scan(dm, out, answers);

    const std::string text = joined(out);
    EXPECT_FALSE(has_non_number(text));
    EXPECT_NE(text.find("Analysis complete."), std::string::npos);
    EXPECT_NE(text.find("Scan complete."), std::string::npos);

    for (const char* name :
         {"kovravar.dat", "kovra_sum.dat", "kovra_res.dat", "kovra_retro.dat", "kovra_scan.dat"}) {
        const auto content = test_helpers::read_file(dir() / name);
        EXPECT_FALSE(content.empty()) << name;
        EXPECT_FALSE(has_non_number(content)) << name;
    }
    const int runs = 15 * (dm.mean_f_last_age - dm.mean_f_first_age + 1);
    const auto scan = test_helpers::read_file(dir() / "kovra_scan.dat");
    EXPECT_EQ(std::count(scan.begin(), scan.end(), '\n'), 2 + runs * dm.num_years);
}

// What a user sees after importing a real data set with the dialog's defaults and running
// Analysis Standard with its peels: the text of the text window (the import listing, the
// regressions between ages, the fit report, the retrospective summaries) and every file
// the run writes. Each must equal, byte for byte, what the program wrote when the golden
// files in tests/data/golden/<set>/ were made; a message file that is empty has no golden
// file. To make them afresh after an intended change of output, run the test with
// KOVRA_WRITE_GOLDEN=1 and review the difference before committing it.
TEST_P(RealDataSet, StandardAnalysisMatchesGoldenFiles) {
    const fs::path golden = fs::path(TEST_DATA_DIR) / "golden" / GetParam();
    const bool write = std::getenv("KOVRA_WRITE_GOLDEN") != nullptr;
    ASSERT_TRUE(dm.run_retro);
    standard_analysis(dm, out, answers);

    std::vector<std::pair<std::string, std::string>> outputs = {{"text.txt", joined(out)}};
    for (const char* name : {"kovravar.dat", "kovra_sum.dat", "kovra_res.dat", "kovra_retro.dat",
                             "nag_advisory.txt", "nag_error.txt"})
        outputs.emplace_back(name, test_helpers::read_file(dir() / name));

    if (write) fs::create_directories(golden);
    for (const auto& [name, content] : outputs) {
        const fs::path file = golden / name;
        if (write) {
            fs::remove(file);
            if (!content.empty()) std::ofstream(file, std::ios::binary) << content;
            continue;
        }
        if (!fs::exists(file)) {
            EXPECT_EQ(content, "") << name << " has content, but no golden file " << file;
            continue;
        }
        const std::string expected = test_helpers::read_file(file);
        if (content == expected) continue;
        // The first line that differs, to show where.
        const auto got = split_lines(content), want = split_lines(expected);
        std::size_t i = 0;
        while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
        ADD_FAILURE() << name << " differs from " << file << " at line " << i + 1
                      << ":\n  golden: " << (i < want.size() ? want[i] : "<end of file>")
                      << "\n  now:    " << (i < got.size() ? got[i] : "<end of file>");
    }
}

// The larval biomass index of the Irish Sea herring set is compared with the spawning
// biomass, which needs the stock weights and maturities of every model age. With the
// dialog's defaults the catch data are read without their last age (a plus group) while
// the survey reaches it: the report says before the fit that the index is not fitted in
// any year, and why. With the catch plus group off the index is fitted in every year
// but the first, whose oldest year class no survey has seen.
TEST(RealDataIrishSea, BiomassIndexLeftOutIsToldAndFittedWithAllCatchAges) {
    const fs::path folder = testing::real_data_folder("her.27.nirs_IrishSea");
    if (!fs::exists(folder)) GTEST_SKIP() << "no real data at " << folder;
    const testing::RealDataCopy copy(folder);
    AnswerNo answers;
    const std::string notice = "Biomass index 1 (NINEL): 23 index values in 1993-2015, ";
    const std::string cannot = ", so the spawning biomass cannot be predicted.";
    const std::string no_age_8 =
        "no stock weight, maturity or proportion of Z before spawning at age 8";
    auto lines_before_fit = [](const LineBuffer& out) {
        const auto fitting = std::find(out.lines.begin(), out.lines.end(), "Fitting model...");
        return std::vector<std::string>(out.lines.begin(), fitting);
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };

    for (const bool plus_group : {true, false}) {
        SCOPED_TRACE(plus_group ? "catch plus group on" : "catch plus group off");
        DataModel dm;
        LineBuffer out;
        ASSERT_TRUE(
            copy.import_data(dm, out,
                             [&](lowestoft::SeriesSettings& s) { s.catch_plus_group = plus_group; })
                .loaded);
        ASSERT_EQ(dm.num_bsurveys, 1);
        ASSERT_EQ(dm.model_first_year, 1993);
        ASSERT_EQ(dm.model_last_age, 8);
        dm.run_retro = false;
        out.lines.clear();
        standard_analysis(dm, out, answers);
        const auto before = lines_before_fit(out);
        if (plus_group) {
            EXPECT_TRUE(has(before, notice + "none of them fitted."));
            EXPECT_TRUE(has(before, "  Left out in 1993: " + no_age_8 +
                                        "; year class 1985 has no age-structured index" + cannot));
            EXPECT_TRUE(has(before, "  Left out in 1994-2015: " + no_age_8 + cannot));
        } else {
            EXPECT_TRUE(has(before, notice + "22 of them fitted."));
            EXPECT_TRUE(
                has(before,
                    "  Left out in 1993: year class 1985 has no age-structured index" + cannot));
        }
        for (int y = 1993; y <= 2022; ++y) {
            const double r = dm.bresiduals(1, y);
            const bool fitted = !plus_group && y >= 1994 && y <= 2015;
            EXPECT_EQ(is_missing(r), !fitted) << y;
            if (fitted) {
                EXPECT_LT(std::fabs(r), 5.0) << y;
            }
        }
    }
}

// Proportions of Z before spawning far beyond 1 (the import refuses them in the files;
// here they are put into the data model after it) make the predicted spawning biomass
// of the Irish Sea set overflow. The fit then ends in failure, code 4, and says why;
// no report line and no file shows a value that is not a number.
TEST(RealDataIrishSea, FitWhoseSumOfSquaresIsNotFiniteFails) {
    const fs::path folder = testing::real_data_folder("her.27.nirs_IrishSea");
    if (!fs::exists(folder)) GTEST_SKIP() << "no real data at " << folder;
    const testing::RealDataCopy copy(folder);
    for (const double zprop : {5e299, 4e307}) {
        SCOPED_TRACE(zprop);
        DataModel dm;
        LineBuffer out;
        AnswerNo answers;
        ASSERT_TRUE(copy.import_data(dm, out,
                                     [](lowestoft::SeriesSettings& s) {
                                         s.plus_group.at(0) = true;
                                         s.mean_f_first_age = 1;
                                         s.mean_f_last_age = 6;
                                     })
                        .loaded);
        ASSERT_EQ(dm.num_bsurveys, 1);
        for (int a = dm.model_first_age; a <= dm.model_last_age; ++a)
            for (int y = dm.model_first_year; y <= dm.model_last_year; ++y) dm.zprop(a, y) = zprop;
        out.lines.clear();
        standard_analysis(dm, out, answers);

        EXPECT_EQ(dm.kovra_error.ifail, 4);
        EXPECT_EQ(dm.kovra_error.fit_verdict, "Poor convergence");
        const std::string text = joined(out);
        EXPECT_FALSE(has_non_number_any_case(text)) << text;
        const auto rss =
            std::find(out.lines.begin(), out.lines.end(), "RSS " + std::string(18, ' ') + "NA");
        ASSERT_NE(rss, out.lines.end());
        ASSERT_LT(rss + 2, out.lines.end());
        EXPECT_EQ(rss[1], "IFAIL       4 (Poor convergence)");
        EXPECT_EQ(rss[2], "The fit failed: the sum of squares is not finite at the start point.");
        for (const char* name : {"kovravar.dat", "kovra_sum.dat", "kovra_res.dat",
                                 "kovra_retro.dat", "nag_advisory.txt", "nag_error.txt"})
            EXPECT_FALSE(has_non_number_any_case(test_helpers::read_file(copy.dir() / name)))
                << name;
        EXPECT_NE(test_helpers::read_file(copy.dir() / "nag_error.txt")
                      .find("the sum of squares is not finite"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Lowestoft, RealDataSet, ::testing::ValuesIn(testing::kRealDataSets),
                         [](const auto& info) { return testing::real_data_test_name(info.param); });

}  // namespace
}  // namespace kovra
