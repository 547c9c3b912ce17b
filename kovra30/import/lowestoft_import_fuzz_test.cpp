// Random and truncated variants of the tiny data set's files, fed to the import: none
// may crash, read or write outside an array, leave a number in the data model that is
// not finite or has lost its precision, leave a series unstandardised, or disturb the
// data set of the last import that completed.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "lowestoft_import.h"
#include "model/missing.h"
#include "temp_dir.h"

namespace kovra::lowestoft {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeed = 20240611;
constexpr int kCases = 1000;

const char* const kFiles[] = {"index.txt", "la.dat", "cn.dat", "cw.dat",    "sw.dat", "nm.dat",
                              "mo.dat",    "pf.dat", "pm.dat", "fleet.dat", "q.dat",  "bio.dat"};

const char* const kNastyTokens[] = {
    "",       "-1",   "0",    "99999999999", "-2147483648", "2147483647", "1e308", "NaN",
    "1/",     "3*",   "*",    ",,",          "/",           "1D400",      "-99",   "0.0",
    "1e-320", "5*-1", "'abc", "2.5",         "100000",      "130",        "0 100", "101",
    "9999",   "1 1",  "-5",   "2000 2249",   "2*2003",      "\t",         "None",  "x"};

// Numbers at the ends of the range of a double, and beyond: values whose quotients, sums
// and means cannot be represented.
const char* const kExtremeNumbers[] = {"1e-320",
                                       "4.9e-324",
                                       "2.2e-308",
                                       "1e-300",
                                       "1e-200",
                                       "1e200",
                                       "1e300",
                                       "8e307",
                                       "1e308",
                                       "-1e308",
                                       "1.7976931348623157e308"};

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

enum class Mutations {
    kAll,
    kExtremeNumbers,  // only numbers replaced by extreme ones
};

// One random change to a file's text.
std::string mutate(std::string text, std::mt19937& rng, Mutations which) {
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::vector<std::string> lines = split_lines(text);
    if (lines.empty()) lines.push_back("");
    auto is_number = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789+-.eEdD") == std::string::npos;
    };
    switch (which == Mutations::kExtremeNumbers ? 5 : pick(8)) {
        case 0:  // truncate anywhere
            text.resize(text.empty() ? 0 : pick(text.size()));
            return text;
        case 1: {  // a token of a line replaced
            std::string& line = lines[pick(lines.size())];
            std::vector<std::string> tokens;
            std::istringstream in(line);
            for (std::string t; in >> t;) tokens.push_back(t);
            const std::string nasty = kNastyTokens[pick(std::size(kNastyTokens))];
            if (tokens.empty())
                line = nasty;
            else {
                tokens[pick(tokens.size())] = nasty;
                line.clear();
                for (const auto& t : tokens) line += t + " ";
            }
            return join_lines(lines);
        }
        case 2:  // a line deleted
            lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
            return join_lines(lines);
        case 3: {  // a line repeated
            const std::size_t i = pick(lines.size());
            lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
            return join_lines(lines);
        }
        case 4: {  // random bytes
            const std::string bytes = "0123456789-+.,/*eEdD \t\r\n'\"x\x01\xff";
            for (int k = 0; k < 3; ++k) {
                const std::size_t at = text.empty() ? 0 : pick(text.size());
                text.insert(at, 1, bytes[pick(bytes.size())]);
            }
            return text;
        }
        case 5: {  // numbers of one to three lines, each replaced by an extreme one or not
            const std::size_t first = pick(lines.size());
            const std::size_t count = pick(3) + 1;
            for (std::size_t i = first; i < std::min(lines.size(), first + count); ++i) {
                std::vector<std::string> tokens;
                std::istringstream in(lines[i]);
                for (std::string t; in >> t;) tokens.push_back(t);
                for (std::string& t : tokens)
                    if (is_number(t) && pick(3) == 0)
                        t = kExtremeNumbers[pick(std::size(kExtremeNumbers))];
                lines[i].clear();
                for (const auto& t : tokens) lines[i] += t + " ";
            }
            return join_lines(lines);
        }
        case 6: {  // a line split in two at a blank
            const std::size_t i = pick(lines.size());
            const std::size_t blank = lines[i].find(' ', pick(lines[i].size() + 1));
            if (blank != std::string::npos) {
                lines.insert(lines.begin() + static_cast<long>(i) + 1, lines[i].substr(blank + 1));
                lines[i].resize(blank);
            }
            return join_lines(lines);
        }
        default: {  // a whole line of nasty tokens
            std::string& line = lines[pick(lines.size())];
            line.clear();
            for (int k = 0; k < 4; ++k)
                line += std::string(kNastyTokens[pick(std::size(kNastyTokens))]) + " ";
            return join_lines(lines);
        }
    }
}

// Defaults, or defaults with random changes (which the import then checks).
class RandomPrompts : public ImportPrompts {
  public:
    RandomPrompts(fs::path index, std::mt19937& rng, bool vary = true)
        : index_(std::move(index)), rng_(rng), vary_(vary) {}
    std::optional<fs::path> choose_index_file() override { return index_; }
    SeriesSettings choose_series(const SeriesDialogSetup& setup) override {
        SeriesSettings s = setup.defaults;
        if (!vary_ || std::bernoulli_distribution(0.5)(rng_)) return s;
        auto coin = [&] { return std::bernoulli_distribution(0.3)(rng_); };
        for (std::size_t i = 0; i < s.tuning_selected.size(); ++i) {
            if (coin()) s.tuning_selected[i] = !s.tuning_selected[i];
            if (coin()) s.plus_group[i] = !s.plus_group[i];
        }
        for (std::size_t j = 0; j < s.biomass_selected.size(); ++j)
            if (coin()) s.biomass_selected[j] = !s.biomass_selected[j];
        auto nudge = [&](int& v) { v += std::uniform_int_distribution<int>(-2, 2)(rng_); };
        nudge(s.catch_first_year);
        nudge(s.catch_last_year);
        nudge(s.catch_first_age);
        nudge(s.catch_last_age);
        nudge(s.ref_age);
        s.catch_plus_group = coin() ? !s.catch_plus_group : s.catch_plus_group;
        s.run_retro = coin() ? false : s.run_retro;
        return s;
    }
    bool allocation_failed(const std::string&) override { return true; }

  private:
    fs::path index_;
    std::mt19937& rng_;
    bool vary_;
};

double checksum(const DataModel& dm) {
    double sum = dm.num_surveys + dm.num_years * 100.0;
    dm.survey.view().for_each([&](const double& x) { sum += x; });
    dm.catchnum.view().for_each([&](const double& x) { sum += x; });
    return sum;
}

// A number the import may hold: finite, and zero or of full precision.
bool sound(double x) {
    return std::isfinite(x) && (x == 0.0 || std::fabs(x) >= DBL_MIN);
}

// Present values of a standardised series average 1 (or are all zero, which the import
// leaves as they are).
void expect_standardised(double sum, int count, const std::string& what) {
    if (count == 0 || sum == 0.0) return;
    EXPECT_NEAR(sum / count, 1.0, 1e-9) << what;
}

// The first value of an array that is not sound, if any.
template <class A>
void expect_sound_values(const A& array, const char* name) {
    std::optional<double> bad;
    array.view().for_each([&](const double& x) {
        if (!bad && !sound(x)) bad = x;
    });
    EXPECT_FALSE(bad) << name << " holds " << *bad;
}

void expect_sound(const DataModel& dm) {
    expect_sound_values(dm.landings, "landings");
    expect_sound_values(dm.catchnum, "catchnum");
    expect_sound_values(dm.catchwt, "catchwt");
    expect_sound_values(dm.stockwt, "stockwt");
    expect_sound_values(dm.natmort, "natmort");
    expect_sound_values(dm.maturity, "maturity");
    expect_sound_values(dm.fprop, "fprop");
    expect_sound_values(dm.mprop, "mprop");
    expect_sound_values(dm.zprop, "zprop");
    expect_sound_values(dm.survey_effort, "survey_effort");
    expect_sound_values(dm.survey, "survey");
    expect_sound_values(dm.survey_q, "survey_q");
    expect_sound_values(dm.survey_wts, "survey_wts");
    expect_sound_values(dm.bsurvey, "bsurvey");
    expect_sound_values(dm.bsurvey_wts, "bsurvey_wts");
    for (int s = 1; s <= dm.num_surveys; ++s) {
        double sum = 0.0;
        int count = 0;
        for (int a = dm.model_first_age; a <= dm.model_last_age; ++a)
            for (int y = dm.model_first_year; y <= dm.model_last_year; ++y)
                if (!is_missing(dm.survey(s, a, y))) sum += dm.survey(s, a, y), ++count;
        expect_standardised(sum, count, "age-structured index " + std::to_string(s));
    }
    for (int b = 1; b <= dm.num_bsurveys; ++b) {
        double sum = 0.0;
        int count = 0;
        for (int y = dm.model_first_year; y <= dm.model_last_year; ++y)
            if (!is_missing(dm.bsurvey(b, y))) sum += dm.bsurvey(b, y), ++count;
        expect_standardised(sum, count, "biomass index " + std::to_string(b));
    }
}

// Imports `cases` variants of the tiny data set, each with one to `max_changes` random
// changes to the files `targets`, and checks every outcome.
void import_variants(Mutations which, int cases, int max_changes,
                     const std::vector<std::string>& targets) {
    const fs::path fixtures = fs::path(IMPORT_FIXTURES) / "tiny";
    const test_helpers::TempCurrentDir temp("kovra-fuzz");  // the import moves into it
    const fs::path& dir = temp.path();
    std::map<std::string, std::string> originals;
    for (const char* f : kFiles) originals[f] = test_helpers::read_file(fixtures / f);

    auto write_all = [&](const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
    };
    std::mt19937 rng(kSeed);
    DataModel dm;
    LowestoftImport import;
    LineBuffer out;

    write_all(originals);
    RandomPrompts defaults_only(dir / "index.txt", rng, false);
    ASSERT_EQ(import.run(dm, defaults_only, out).status, 0);
    double kept = checksum(dm);

    int completed = 0;
    for (int c = 0; c < cases; ++c) {
        auto files = originals;
        const int changes = std::uniform_int_distribution<int>(1, max_changes)(rng);
        for (int k = 0; k < changes; ++k) {
            const std::string& f =
                targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng)];
            files[f] = mutate(files[f], rng, which);
        }
        write_all(files);
        RandomPrompts prompts(dir / "index.txt", rng);
        out.lines.clear();
        const ImportResult r = import.run(dm, prompts, out);
        SCOPED_TRACE("case " + std::to_string(c) + ": " + r.message + " / " + r.detail);
        if (r.status == 0 && r.loaded) {
            ++completed;
            EXPECT_TRUE(dm.arrays_exist());
            EXPECT_LE(dm.array_first_age, dm.model_first_age);
            EXPECT_GE(dm.array_last_year, dm.model_last_year);
            expect_sound(dm);
            kept = checksum(dm);
        } else {
            EXPECT_NE(r.status, 0);
            EXPECT_FALSE(r.message.empty());
            EXPECT_LE(r.message.size(), 255u);
            EXPECT_EQ(checksum(dm), kept);
        }
    }
    std::cout << completed << " of " << cases << " variants imported\n";
}

TEST(LowestoftImportFuzz, VariantsOfTheTinyDataSetNeverCrash) {
    import_variants(Mutations::kAll, kCases, 3, {std::begin(kFiles), std::end(kFiles)});
}

// Most of these variants get through every check but that of the magnitudes, so the
// quotients, sums and means of the data passes meet the extremes.
TEST(LowestoftImportFuzz, ExtremeNumbersAreRefusedOrHeldSoundly) {
    import_variants(Mutations::kExtremeNumbers, kCases, 2,
                    {"la.dat", "cn.dat", "cw.dat", "sw.dat", "nm.dat", "mo.dat", "pf.dat", "pm.dat",
                     "fleet.dat", "q.dat", "bio.dat"});
}

}  // namespace
}  // namespace kovra::lowestoft
