// The three real Lowestoft data sets from import to scan, as a user runs them: the
// import with the dialog's defaults, Analysis Standard with its retrospective peels,
// then Scan settings. Every reported value must be a number and every fit must end
// with a verdict.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "analysis_commands.h"
#include "model/missing.h"
#include "testing/real_data.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;

// No to every question.
struct AnswerNo : Prompts {
    bool ask_yes_no(const std::string&) override { return false; }
};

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

class RealDataSet : public ::testing::TestWithParam<const char*> {};

TEST_P(RealDataSet, ImportsFitsWithPeelsAndScans) {
    const fs::path folder = fs::path(SHARED_DATA_DIR) / "lowestoft" / GetParam();
    if (!fs::exists(folder)) GTEST_SKIP() << "no real data at " << folder;
    const testing::RealDataCopy copy(folder);
    DataModel dm;
    LineBuffer out;
    AnswerNo answers;
    const auto imported = copy.import_data(dm, out);
    ASSERT_TRUE(imported.loaded) << imported.message << " " << imported.detail;
    regressions_after_import(dm, out);

    standard_analysis(dm, out, answers);
    EXPECT_TRUE(dm.model_fitted);
    EXPECT_GE(dm.kovra_error.ifail, 0);
    EXPECT_LE(dm.kovra_error.ifail, 8);
    EXPECT_FALSE(dm.kovra_error.fit_verdict.empty());
    for (int k = 1; k <= dm.num_retro_years; ++k)
        EXPECT_FALSE(dm.kovra_error_retro(k).fit_verdict.empty()) << "peel " << k;

    sensitivity_scan(dm, out, answers);

    std::string text;
    for (const auto& line : out.lines) text += line + "\n";
    EXPECT_FALSE(has_non_number(text));
    EXPECT_NE(text.find("Analysis complete."), std::string::npos);
    EXPECT_NE(text.find("Scan complete."), std::string::npos);

    for (const char* name :
         {"kovravar.dat", "kovra_sum.dat", "kovra_res.dat", "kovra_retro.dat", "kovra_scan.dat"}) {
        const auto content = test_helpers::read_file(copy.dir() / name);
        EXPECT_FALSE(content.empty()) << name;
        EXPECT_FALSE(has_non_number(content)) << name;
    }
    const int runs = 15 * (dm.mean_f_last_age - dm.mean_f_first_age + 1);
    const auto scan = test_helpers::read_file(copy.dir() / "kovra_scan.dat");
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
    const fs::path folder = fs::path(SHARED_DATA_DIR) / "lowestoft" / GetParam();
    if (!fs::exists(folder)) GTEST_SKIP() << "no real data at " << folder;
    const fs::path golden = fs::path(TEST_DATA_DIR) / "golden" / GetParam();
    const bool write = std::getenv("KOVRA_WRITE_GOLDEN") != nullptr;
    const testing::RealDataCopy copy(folder);
    DataModel dm;
    LineBuffer out;
    AnswerNo answers;
    const auto imported = copy.import_data(dm, out);
    ASSERT_TRUE(imported.loaded) << imported.message << " " << imported.detail;
    regressions_after_import(dm, out);
    ASSERT_TRUE(dm.run_retro);
    standard_analysis(dm, out, answers);

    std::string text;
    for (const auto& line : out.lines) text += line + "\n";
    std::vector<std::pair<std::string, std::string>> outputs = {{"text.txt", text}};
    for (const char* name : {"kovravar.dat", "kovra_sum.dat", "kovra_res.dat", "kovra_retro.dat",
                             "nag_advisory.txt", "nag_error.txt"})
        outputs.emplace_back(name, test_helpers::read_file(copy.dir() / name));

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

INSTANTIATE_TEST_SUITE_P(Lowestoft, RealDataSet,
                         ::testing::Values("tur.27.4_IBP2018", "her.27.6a7bc_VIa",
                                           "her.27.nirs_IrishSea"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace kovra
