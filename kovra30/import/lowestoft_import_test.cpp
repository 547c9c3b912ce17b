#include "lowestoft_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include "import_error.h"
#include "model/missing.h"
#include "temp_dir.h"

namespace kovra::lowestoft {
namespace {

namespace fs = std::filesystem;

// Answers the import's questions from a script: the index file, changes to the dialog's
// defaults, and OK or Cancel on an allocation failure.
class ScriptedPrompts : public ImportPrompts {
  public:
    std::optional<fs::path> index_file;
    std::function<void(SeriesSettings&)> adjust = [](SeriesSettings&) {};
    bool allocation_answer = true;

    std::optional<SeriesDialogSetup> setup_shown;
    std::vector<std::string> allocation_messages;

    std::optional<fs::path> choose_index_file() override { return index_file; }
    SeriesSettings choose_series(const SeriesDialogSetup& setup) override {
        setup_shown = setup;
        SeriesSettings s = setup.defaults;
        adjust(s);
        return s;
    }
    bool allocation_failed(const std::string& message) override {
        allocation_messages.push_back(message);
        return allocation_answer;
    }
};

// A copy of a fixture folder in a fresh temporary folder, to edit and to import from;
// the import's change of the current directory is undone afterwards. The copy is
// writable, read-only as the folder copied may be, and an edit that fails stops the test.
class DataSetCopy {
  public:
    explicit DataSetCopy(const fs::path& from = fs::path(IMPORT_FIXTURES) / "tiny") {
        test_helpers::copy_writable(from, dir_.path());
    }
    ~DataSetCopy() { fs::current_path(start_); }
    fs::path path(const std::string& name) const { return dir_ / name; }

    std::vector<std::string> lines(const std::string& file) const {
        std::ifstream in(path(file));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    void write(const std::string& file, const std::vector<std::string>& lines) const {
        std::string text;
        for (const auto& l : lines) text += l + '\n';
        test_helpers::write_file(path(file), text);
    }
    // Replaces line n (from 1) of a file; an empty optional cuts the file before it.
    void edit(const std::string& file, std::size_t n,
              const std::optional<std::string>& text) const {
        auto l = lines(file);
        if (text)
            l.at(n - 1) = *text;
        else
            l.resize(std::min(l.size(), n - 1));
        write(file, l);
    }

  private:
    fs::path start_ = fs::current_path();
    test_helpers::TempDir dir_{"kovra-import"};  // removed after the folder is left
};

struct ImportRun {
    ImportResult result;
    LineBuffer out;
    DataModel dm;
    ScriptedPrompts prompts;
    LowestoftImport import;

    explicit ImportRun(const fs::path& index) { prompts.index_file = index; }
    const ImportResult& go() {
        result = import.run(dm, prompts, out);
        return result;
    }
    // Index of the first output line equal to `line`, or -1.
    long find(const std::string& line) const {
        for (std::size_t i = 0; i < out.lines.size(); ++i)
            if (out.lines[i] == line) return static_cast<long>(i);
        return -1;
    }
};

// Survey B of tiny cut to `years` and, when given, to `ages`, its rows ending at
// `last_line`: in the indices and the catchabilities alike.
void cut_survey_b(const DataSetCopy& tiny, const char* years, const char* ages,
                  std::size_t last_line) {
    for (const char* file : {"fleet.dat", "q.dat"}) {
        tiny.edit(file, 16, years);
        if (ages) tiny.edit(file, 18, ages);
        tiny.edit(file, last_line + 1, std::nullopt);
    }
}

// Survey B the only series selected.
void select_survey_b_alone(SeriesSettings& s) {
    s.tuning_selected[0] = false;
    s.biomass_selected.assign(s.biomass_selected.size(), false);
}

TEST(LowestoftImport, TinyDataSetLoadsExactValues) {
    DataSetCopy tiny;
    ImportRun run(tiny.path("index.txt"));
    const ImportResult& r = run.go();
    ASSERT_EQ(r.status, 0) << r.message << " / " << r.detail;
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.message, "No errors in reading file:       bio.dat");
    const DataModel& dm = run.dm;
    EXPECT_TRUE(dm.data_loaded);
    EXPECT_FALSE(dm.model_fitted);
    EXPECT_EQ(fs::current_path(), fs::canonical(tiny.path("")));

    // Counts and windows: ages 1 to 5 from the series (B keeps its age 5), years from
    // both series and the biomass series; the catch plus group keeps the files' age 5
    // out of the array window, which the model window then widens again.
    EXPECT_EQ(dm.num_surveys, 2);
    EXPECT_EQ(dm.num_bsurveys, 2);
    EXPECT_EQ(dm.model_first_age, 1);
    EXPECT_EQ(dm.model_last_age, 5);
    EXPECT_EQ(dm.model_first_year, 2000);
    EXPECT_EQ(dm.model_last_year, 2007);
    EXPECT_EQ(dm.num_ages, 5);
    EXPECT_EQ(dm.num_years, 8);
    EXPECT_EQ(dm.num_cohorts, 12);
    EXPECT_EQ(dm.num_retro_years, 3);
    EXPECT_EQ(dm.num_params(), 22);
    EXPECT_EQ(dm.array_first_age, 1);
    EXPECT_EQ(dm.array_last_age, 5);
    EXPECT_EQ(dm.array_first_year, 2000);
    EXPECT_EQ(dm.array_last_year, 2007);
    // Dialog defaults.
    EXPECT_EQ(dm.mean_f_first_age, 2);
    EXPECT_EQ(dm.mean_f_last_age, 4);
    EXPECT_EQ(dm.ref_age, 3);  // the middle of the mean-F ages
    EXPECT_EQ(dm.lambda, 1.0);
    EXPECT_TRUE(dm.run_retro);
    EXPECT_EQ(dm.catch_first_age, 1);
    EXPECT_EQ(dm.catch_last_age, 5);
    EXPECT_EQ(dm.catch_first_year, 2000);
    EXPECT_EQ(dm.catch_last_year, 2005);  // catch weights end in 2005
    EXPECT_EQ(dm.catch_plus_group, 1);

    // Landings and catch numbers: masked to the catch years, never filled.
    EXPECT_EQ(dm.landings(2000), 100.0);
    EXPECT_EQ(dm.landings(2005), 150.0);
    EXPECT_EQ(dm.landings(2006), kMissing);
    for (int a = 1; a <= 4; ++a)
        for (int y = 2000; y <= 2005; ++y) EXPECT_EQ(dm.catchnum(a, y), 100.0 * a + (y - 2000));
    EXPECT_EQ(dm.catchnum(5, 2003), kMissing);  // the plus-group column is not read
    EXPECT_EQ(dm.catchnum(1, 2006), kMissing);

    // Catch weights end in 2005: 2006 and 2007 are running 3-year means.
    EXPECT_DOUBLE_EQ(dm.catchwt(1, 2006), 2.0);
    EXPECT_DOUBLE_EQ(dm.catchwt(1, 2007), 7.0 / 3.0);
    EXPECT_DOUBLE_EQ(dm.catchwt(4, 2006), 5.0);
    EXPECT_EQ(dm.catchwt(5, 2006), kMissing);  // nothing present to average
    // Format code 2 and 3 tables, masked to the catch years.
    EXPECT_EQ(dm.stockwt(3, 2004), 0.3);
    EXPECT_EQ(dm.stockwt(3, 2006), kMissing);
    EXPECT_EQ(dm.natmort(4, 2000), 0.2);
    EXPECT_EQ(dm.maturity(2, 2001), 0.5);
    // zprop is formed before the masking and not masked itself.
    EXPECT_EQ(dm.zprop(1, 2000), 0.5);
    EXPECT_EQ(dm.zprop(4, 2007), 0.5);
    EXPECT_EQ(dm.fprop(4, 2007), kMissing);
    EXPECT_EQ(dm.zprop(5, 2007), kMissing);

    // Survey timing, index per unit effort and standardisation.
    EXPECT_EQ(dm.survey_rho(1), 0.625);
    EXPECT_EQ(dm.survey_rho(2), 0.125);
    EXPECT_EQ(dm.survey_names(1), "Survey A");
    EXPECT_EQ(dm.survey_first_age(2), 2);
    EXPECT_EQ(dm.survey_last_age(2), 5);
    EXPECT_EQ(dm.survey_num_years(2), 6);
    for (int a = 1; a <= 4; ++a)
        for (int y = 2000; y <= 2007; ++y)
            EXPECT_DOUBLE_EQ(dm.survey(1, a, y), (a + y - 2000) / 6.0);  // mean 6
    EXPECT_EQ(dm.survey(1, 5, 2000), kMissing);
    EXPECT_EQ(dm.survey_effort(2, 2002), 2.0);
    EXPECT_EQ(dm.survey_effort(2, 2004), 0.0);  // effort 0 stays, its indices are missing
    for (int a = 2; a <= 5; ++a) EXPECT_EQ(dm.survey(2, a, 2004), kMissing);
    EXPECT_EQ(dm.survey(2, 3, 2006), kMissing);  // a negative index
    // 15 cells of 4/2 and 4 cells of 8/2: mean 46/19.
    EXPECT_DOUBLE_EQ(dm.survey(2, 2, 2002), 2.0 / (46.0 / 19.0));
    EXPECT_DOUBLE_EQ(dm.survey(2, 5, 2007), 4.0 / (46.0 / 19.0));
    EXPECT_EQ(dm.survey(2, 2, 2001), kMissing);

    // Catchabilities from their file where the index is present; weightings 1.0.
    EXPECT_EQ(dm.survey_q(1, 3, 2005), 0.5);
    EXPECT_EQ(dm.survey_q(2, 2, 2007), -2.0);
    EXPECT_EQ(dm.survey_q(2, 3, 2006), kMissing);
    EXPECT_EQ(dm.survey_q(2, 2, 2004), kMissing);
    EXPECT_EQ(dm.survey_wts(1, 1, 2000), 1.0);
    EXPECT_EQ(dm.survey_wts(2, 3, 2006), kMissing);

    // Biomass: each row at its year, standardised; weights 1.0 where the index is present.
    const double bio_a[] = {0.4, 0.8, 1.2, 1.6};
    for (int y = 2003; y <= 2006; ++y) EXPECT_DOUBLE_EQ(dm.bsurvey(1, y), bio_a[y - 2003]);
    EXPECT_EQ(dm.bsurvey(1, 2002), kMissing);
    EXPECT_EQ(dm.bsurvey(2, 2003), kMissing);
    EXPECT_DOUBLE_EQ(dm.bsurvey(2, 2005), 1.0);
    EXPECT_EQ(dm.bsurvey_wts(1, 2003), 1.0);
    EXPECT_EQ(dm.bsurvey_wts(2, 2003), kMissing);
    EXPECT_EQ(dm.bsurvey_wts(1, 2007), kMissing);
}

TEST(LowestoftImport, TinyDataSetListings) {
    DataSetCopy tiny;
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0);
    std::ifstream golden(fs::path(IMPORT_FIXTURES) / "tiny-listing.txt");
    std::vector<std::string> expected;
    for (std::string l; std::getline(golden, l);) expected.push_back(l);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(run.out.lines, expected);
}

TEST(LowestoftImport, FailedImportKeepsThePreviousDataSet) {
    DataSetCopy tiny;
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0);
    const double before = run.dm.survey(1, 2, 2003);
    run.dm.model_fitted = true;  // as after an analysis

    // Fails in the data pass, after the series dialog.
    tiny.edit("cn.dat", 8, "102 202 NA 402 502");
    run.prompts.adjust = [](SeriesSettings& s) { s.tuning_selected[0] = false; };
    const ImportResult& r = run.go();
    EXPECT_EQ(r.status, kStatusBadValue);
    EXPECT_EQ(r.detail, "line 8: \"NA\" is not a number");
    EXPECT_FALSE(run.dm.data_loaded);
    EXPECT_TRUE(run.dm.model_fitted);
    EXPECT_EQ(run.dm.num_surveys, 2);
    EXPECT_EQ(run.dm.survey(1, 2, 2003), before);
    EXPECT_EQ(run.dm.import_status, kStatusBadValue);

    // A cancelled file dialog writes nothing and changes nothing but data_loaded.
    run.prompts.index_file.reset();
    run.out.lines.clear();
    const ImportResult& cancelled = run.go();
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.status, 0);
    EXPECT_TRUE(run.out.lines.empty());
    EXPECT_EQ(run.dm.survey(1, 2, 2003), before);
}

TEST(LowestoftImport, ThreeYearFillAveragesOnlyPresentValues) {
    DataSetCopy tiny;
    tiny.edit("cw.dat", 10, "-99 3 4 5 6");  // age 1 of 2004 missing
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0);
    EXPECT_DOUBLE_EQ(run.dm.catchwt(1, 2006), 2.0);  // (1 + 3) / 2
    EXPECT_DOUBLE_EQ(run.dm.catchwt(1, 2007), 2.5);  // (3 + 2) / 2
    EXPECT_DOUBLE_EQ(run.dm.catchwt(2, 2007), 10.0 / 3.0);
}

// A fill's line is written where the fill put a value, and only there: catch years that
// end early leave the three years before a missing year without a value.
TEST(LowestoftImport, FillLinesOnlyWhereAValueWasFilled) {
    const std::string catch_weights = "Missing catch weights filled with 3-year mean.";
    const std::string m_props = "Missing proportions M before spawning filled with 3-year mean.";
    const std::string z_props = "Missing proportions Z before spawning filled with 3-year mean.";
    struct Case {
        int catch_last_year;
        std::vector<std::string> lines;  // of the fills, all others absent
    };
    const Case cases[] = {
        {2005, {catch_weights, m_props, z_props}},
        // Catch weights and proportions of M are masked from 2002 on; Z's are not.
        {2001, {z_props}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catch_last_year);
        DataSetCopy tiny;
        tiny.edit("pm.dat", 3, "2000 2005");
        ImportRun run(tiny.path("index.txt"));
        run.prompts.adjust = [&](SeriesSettings& s) { s.catch_last_year = c.catch_last_year; };
        ASSERT_EQ(run.go().status, 0) << run.result.message;
        for (const std::string& line : {catch_weights, m_props, z_props}) {
            const bool expected = std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
            EXPECT_EQ(run.find(line) != -1, expected) << line;
        }
        EXPECT_EQ(run.dm.catchwt(1, 2006) != kMissing, c.catch_last_year == 2005);
        EXPECT_NE(run.dm.zprop(1, 2006), kMissing);
    }
}

TEST(LowestoftImport, ZpropIsMissingWhereEitherProportionIs) {
    DataSetCopy tiny;
    tiny.edit("pf.dat", 3, "2002 2007");
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0);
    EXPECT_EQ(run.dm.zprop(2, 2001), kMissing);
    EXPECT_EQ(run.dm.zprop(2, 2002), 0.5);
    EXPECT_EQ(run.dm.catch_first_year, 2002);
}

TEST(LowestoftImport, BiomassRowsArePlacedAtTheirOwnYears) {
    DataSetCopy tiny;
    tiny.write("bio.dat",
               {"Rows with a gap, and one beyond the data set", "2 4 0", "Year BioA BioB Spare",
                "2003 10 -99 1", "2005.0 20 5 1", "2006 30 5 1", "2012 -99 -5 1"});
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.detail;
    EXPECT_DOUBLE_EQ(run.dm.bsurvey(1, 2003), 0.5);  // mean 20
    EXPECT_EQ(run.dm.bsurvey(1, 2004), kMissing);
    EXPECT_DOUBLE_EQ(run.dm.bsurvey(1, 2005), 1.0);
    EXPECT_DOUBLE_EQ(run.dm.bsurvey(1, 2006), 1.5);
    EXPECT_EQ(run.dm.bsurvey_wts(1, 2004), kMissing);
    EXPECT_EQ(run.dm.bsurvey_wts(1, 2005), 1.0);
    EXPECT_EQ(run.dm.array_last_year, 2007);
}

// Rows of a biomass file beyond the number that its line 2 gives are not read, as ever;
// the listing says from which line on. What begins with a number is a row, the rest
// notes.
TEST(LowestoftImport, BiomassRowsBeyondTheirCountAreNamedInTheListing) {
    struct Case {
        std::vector<std::string> rows;  // from line 4 on; line 2 gives 4 rows
        std::size_t unread;             // the first line of a row not read, 0 for none
    };
    const std::vector<std::string> four = {"2003 10 -99 1", "2004 20 5 1", "2005 30 5 1",
                                           "2006 40 5 1"};
    auto with = [&](std::vector<std::string> after) {
        std::vector<std::string> rows = four;
        rows.insert(rows.end(), after.begin(), after.end());
        return rows;
    };
    const Case cases[] = {
        {four, 0},
        {with({"2007 50 5 1"}), 8},
        {with({"", "Source: made up", "  .2007E4, 50"}), 10},
        {with({"Source: made up", "NA for 2007", "'2007' 50 5 1"}), 0},
        // The last row goes on over two lines; the row after it begins on the line after.
        {{"2003 10 -99 1", "2004 20 5 1", "2005 30 5 1", "2006 40", "5 1", "2007 50 5 1"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.back());
        DataSetCopy tiny;
        std::vector<std::string> bio = {"Tiny biomass indices", "2 4 0", "Year BioA BioB Spare"};
        bio.insert(bio.end(), c.rows.begin(), c.rows.end());
        tiny.write("bio.dat", bio);
        ImportRun run(tiny.path("index.txt"));
        ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
        const long last_series = run.find("BioB                   -         -      2004      2006");
        ASSERT_NE(last_series, -1);
        const std::string next = run.out.lines.at(last_series + 1);
        if (c.unread == 0)
            EXPECT_EQ(next, "");
        else
            EXPECT_EQ(next, "Rows of bio.dat from line " + std::to_string(c.unread) +
                                " on are not read: line 2 gives 4 data rows.");
        EXPECT_EQ(run.dm.bsurvey(1, 2007), kMissing);
    }
}

// Every cell of an array, with its bounds, for exact comparisons.
template <int N>
std::vector<double> cells(const Array<double, N>& array) {
    std::vector<double> out;
    for (int d = 0; d < N; ++d) out.push_back(static_cast<double>(array.lower(d)));
    array.view().for_each([&](const double& x) { out.push_back(x); });
    return out;
}

TEST(LowestoftImport, WrappedRowsAndRepeatCountsReadAsTheirOneLineForms) {
    DataSetCopy plain;
    ImportRun one_line(plain.path("index.txt"));
    ASSERT_EQ(one_line.go().status, 0);

    // Each data row of the catch numbers and weights (four values read of five) and each
    // biomass row (four values) goes on over two lines, cut after a different item each
    // time, some with commas and a blank line between.
    DataSetCopy wrapped;
    auto wrap_rows = [&](const std::string& file, std::size_t first_row) {
        const auto lines = wrapped.lines(file);
        std::vector<std::string> out(lines.begin(), lines.begin() + first_row - 1);
        for (std::size_t i = first_row - 1; i < lines.size(); ++i) {
            std::vector<std::string> items;
            std::istringstream in(lines[i]);
            for (std::string t; in >> t;) items.push_back(t);
            // Cut before the row's last value read (a plus-group value beyond it would
            // stand alone on the next line and start the next row there).
            const std::size_t cut = 1 + i % 3;
            const std::string separator = i % 2 ? ", " : " ";
            std::string head, tail;
            for (std::size_t k = 0; k < items.size(); ++k)
                (k < cut ? head : tail) += items[k] + (k + 1 == cut ? "" : separator);
            out.push_back(head);
            if (i % 3 == 0) out.push_back("");
            out.push_back(tail);
        }
        wrapped.write(file, out);
    };
    wrap_rows("cn.dat", 6);
    wrap_rows("cw.dat", 6);
    wrap_rows("bio.dat", 4);
    // Landings, one per year, with blank lines between them.
    auto landings = wrapped.lines("la.dat");
    for (std::size_t i = 6; i < landings.size(); i += 2) landings.insert(landings.begin() + i, "");
    wrapped.write("la.dat", landings);
    // Repeat counts: the maturities of format code 2, and the survey B lines of the
    // tuning file (whose lines do not wrap).
    wrapped.edit("mo.dat", 6, "0 0.5");
    auto maturity = wrapped.lines("mo.dat");
    maturity.push_back("  3*1");
    wrapped.write("mo.dat", maturity);
    for (std::size_t line : {19, 20, 22}) wrapped.edit("fleet.dat", line, "2 4*4");
    wrapped.edit("fleet.dat", 21, "0,4*4");
    ASSERT_NE(wrapped.lines("cn.dat").size(), plain.lines("cn.dat").size());

    ImportRun run(wrapped.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    const DataModel &a = one_line.dm, &b = run.dm;
    EXPECT_EQ(cells(b.landings), cells(a.landings));
    for (auto table :
         {&DataModel::catchnum, &DataModel::catchwt, &DataModel::stockwt, &DataModel::natmort,
          &DataModel::maturity, &DataModel::fprop, &DataModel::mprop, &DataModel::zprop,
          &DataModel::bsurvey, &DataModel::bsurvey_wts, &DataModel::survey_effort})
        EXPECT_EQ(cells(b.*table), cells(a.*table));
    for (auto table : {&DataModel::survey, &DataModel::survey_q, &DataModel::survey_wts})
        EXPECT_EQ(cells(b.*table), cells(a.*table));
    EXPECT_EQ(run.out.lines, one_line.out.lines);

    // A plus-group value alone on the line after the values read would start the next
    // row there; the line left over at the end of the file shows it.
    const auto wrapped_numbers = wrapped.lines("cn.dat");
    const auto rows = plain.lines("cn.dat");
    std::vector<std::string> alone(rows.begin(), rows.begin() + 5);
    for (std::size_t i = 5; i < rows.size(); ++i) {
        alone.push_back(rows[i].substr(0, rows[i].rfind(' ')));
        alone.push_back(rows[i].substr(rows[i].rfind(' ') + 1));
    }
    wrapped.write("cn.dat", alone);
    EXPECT_EQ(run.go().status, kStatusCheckFailed);
    EXPECT_EQ(run.result.message, "Error reading file:              cn.dat");
    EXPECT_EQ(run.result.detail.substr(0, 38), "line 21: the file ends within a row of");
    wrapped.write("cn.dat", wrapped_numbers);

    // A bad item in a wrapped row is reported on its own line.
    auto numbers = wrapped.lines("cn.dat");
    ASSERT_EQ(numbers[10], "102, 202");
    numbers[11] = "302 N/A";
    wrapped.write("cn.dat", numbers);
    EXPECT_EQ(run.go().detail, "line 12: \"N\" is not a number");
}

// Rows beyond the header's years are not read, whether the rows take one line each or
// go on over two; a file whose rows were read out of step with its lines is refused.
TEST(LowestoftImport, WrappedRowsBeyondTheHeaderYearsAreNotRead) {
    DataSetCopy plain;
    auto extra = plain.lines("cn.dat");
    extra.push_back("108 208 308 408 508");
    plain.write("cn.dat", extra);
    ImportRun one_line(plain.path("index.txt"));
    ASSERT_EQ(one_line.go().status, 0) << one_line.result.detail;

    DataSetCopy wrapped;
    fs::copy_file(fs::path(IMPORT_FIXTURES) / "cn-wrapped-extra-year.dat", wrapped.path("cn.dat"),
                  fs::copy_options::overwrite_existing);
    ImportRun run(wrapped.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    EXPECT_EQ(cells(run.dm.catchnum), cells(one_line.dm.catchnum));
    // The listings differ only in the line where the year not read begins.
    auto unread_from = [](std::size_t line) {
        return "Rows of cn.dat from line " + std::to_string(line) +
               " on are not read: line 3 gives the years 2000 to 2007.";
    };
    auto listing = run.out.lines;
    const long note = run.find(unread_from(22));
    ASSERT_NE(note, -1);
    ASSERT_NE(one_line.find(unread_from(14)), -1);
    listing.at(note) = unread_from(14);
    EXPECT_EQ(listing, one_line.out.lines);

    // The plus-group value of each year alone on a line of its own: from the second year
    // on every row begins a line early, and the file ends within a row.
    std::vector<std::string> alone(extra.begin(), extra.begin() + 5);
    for (std::size_t i = 5; i < extra.size(); ++i) {
        alone.push_back(extra[i].substr(0, extra[i].rfind(' ')));
        alone.push_back(extra[i].substr(extra[i].rfind(' ') + 1));
    }
    wrapped.write("cn.dat", alone);
    EXPECT_EQ(run.go().status, kStatusCheckFailed);
    EXPECT_EQ(run.result.message, "Error reading file:              cn.dat");
    EXPECT_EQ(run.result.detail,
              "line 23: the file ends within a row of 4 values begun here: the rows go on over "
              "several lines, and the values after the row of 2007 (from line 21) do not make "
              "whole rows, so a row began on the wrong line and the rows after it were read out "
              "of step with the lines");

    // What follows the rows and does not begin with a number is not read.
    std::vector<std::string> noted;
    std::ifstream fixture(fs::path(IMPORT_FIXTURES) / "cn-wrapped-extra-year.dat");
    for (std::string l; std::getline(fixture, l);) noted.push_back(l);
    noted.push_back("Values from the 2009 survey follow when they are checked: 1 2");
    wrapped.write("cn.dat", noted);
    EXPECT_EQ(run.go().status, 0) << run.result.detail;
    EXPECT_EQ(cells(run.dm.catchnum), cells(one_line.dm.catchnum));
}

// Values after those that a catch-data file's header and format code call for are not
// read, as ever; the line after the file's "No errors in reading file:" line says from
// which line on. A line that does not begin with a number is a note and is not named.
TEST(LowestoftImport, CatchRowsAfterTheLastYearAreNamedAfterTheirFile) {
    DataSetCopy plain;
    ImportRun before(plain.path("index.txt"));
    ASSERT_EQ(before.go().status, 0);
    const std::string years = "line 3 gives the years 2000 to 2007.";
    struct Case {
        std::string file;
        std::vector<std::string> after;  // lines added at the end of the file
        std::size_t unread;              // the line named, 0 for none
        std::string why;
        std::optional<std::string> row_2003 = {};  // cn.dat line 9 instead of its 5 values
    };
    const Case cases[] = {
        {"cn.dat", {"108 208 308 408 508"}, 14, years},
        {"cn.dat", {"", "Source: made up", "  .108E3, 208"}, 16, years},
        {"cn.dat", {"5*0"}, 14, years},
        {"cn.dat", {"Source: made up", "NA 208 308", "'2008' 108", "N/A", "-"}, 0, ""},
        // The plus group of 2003 left out: its row ends where the others do (only the plus
        // group is read short), and the row added is named.
        {"cn.dat", {"108 208 308 408 508"}, 14, years, "103 203 303 403"},
        {"la.dat", {"180"}, 14, years},
        {"mo.dat", {"0 0.5 1 1 1"}, 7, "line 5 gives format code 2, one row for every year."},
        {"nm.dat", {"", "0.3"}, 8, "line 5 gives format code 3, one row for every year."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " + " + c.after.back());
        DataSetCopy tiny;
        auto lines = tiny.lines(c.file);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        if (c.row_2003) lines.at(8) = *c.row_2003;
        tiny.write(c.file, lines);
        ImportRun run(tiny.path("index.txt"));
        ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;

        // Everything read is as before; the listing gains the one line.
        EXPECT_EQ(cells(run.dm.landings), cells(before.dm.landings));
        for (auto table :
             {&DataModel::catchnum, &DataModel::catchwt, &DataModel::stockwt, &DataModel::natmort,
              &DataModel::maturity, &DataModel::fprop, &DataModel::mprop, &DataModel::zprop})
            EXPECT_EQ(cells(run.dm.*table), cells(before.dm.*table));
        auto expected = before.out.lines;
        if (c.unread > 0) {
            const long read_ok = before.find("No errors in reading file:       " + c.file);
            ASSERT_NE(read_ok, -1);
            expected.insert(expected.begin() + read_ok + 1, "Rows of " + c.file + " from line " +
                                                                std::to_string(c.unread) +
                                                                " on are not read: " + c.why);
        }
        EXPECT_EQ(run.out.lines, expected);
    }
}

// A file in the fleet layout is read for the series that its line 2 gives and the years
// that each series gives; values after the data lines of the last series are not read,
// and the listing of the available data says from which line on.
TEST(LowestoftImport, FleetRowsAfterTheLastSeriesAreNamedInTheListing) {
    DataSetCopy plain;
    ImportRun before(plain.path("index.txt"));
    ASSERT_EQ(before.go().status, 0);
    const std::string two_series =
        "line 2 gives 2 series, and line 16 gives the years of the last, 2002 to 2007.";
    struct Case {
        std::string file;
        std::vector<std::string> after;  // lines added at the end of the file
        std::size_t unread;              // the line named, 0 for none
    };
    const Case cases[] = {
        {"fleet.dat", {"1 9 9 9 9"}, 25},
        {"q.dat", {"", "Survey C catchability", "2000 2007", "1 1 0 1", "1 4"}, 27},
        {"fleet.dat", {"Source: made up", "NA 9 9 9 9"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " + " + c.after.back());
        DataSetCopy tiny;
        auto lines = tiny.lines(c.file);
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        tiny.write(c.file, lines);
        ImportRun run(tiny.path("index.txt"));
        ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;

        for (auto table : {&DataModel::survey, &DataModel::survey_q, &DataModel::survey_wts})
            EXPECT_EQ(cells(run.dm.*table), cells(before.dm.*table));
        EXPECT_EQ(cells(run.dm.survey_effort), cells(before.dm.survey_effort));
        auto expected = before.out.lines;
        if (c.unread > 0) {
            const std::string title = c.file == "fleet.dat"
                                          ? "Available age-structured indices"
                                          : "Available age-structured catchabilities";
            const long listing = before.find(title);
            ASSERT_NE(listing, -1);
            expected.insert(expected.begin() + listing + 4, "Rows of " + c.file + " from line " +
                                                                std::to_string(c.unread) +
                                                                " on are not read: " + two_series);
        }
        EXPECT_EQ(run.out.lines, expected);
    }

    // One series given where the file holds two: the second is named from its years on.
    DataSetCopy tiny;
    tiny.edit("fleet.dat", 2, "101");
    tiny.edit("q.dat", 2, "101");
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    const long listing = run.find("Available age-structured indices");
    ASSERT_NE(listing, -1);
    EXPECT_EQ(run.out.lines.at(listing + 3),
              "Rows of fleet.dat from line 16 on are not read: line 2 gives 1 series, and line "
              "4 gives its years, 2000 to 2007.");
}

TEST(LowestoftImport, EmptyItemsAndSlashesInDataLeaveCellsMissing) {
    DataSetCopy tiny;
    tiny.edit("cn.dat", 6, "100,,300 400 500");
    tiny.edit("cn.dat", 7, "101 201 / 999");
    tiny.edit("cn.dat", 9, "2* 303 403");
    tiny.edit("la.dat", 6, ",");
    tiny.edit("la.dat", 7, "/");
    tiny.edit("nm.dat", 6, "/");
    tiny.edit("bio.dat", 5, "2004 20,,1");
    tiny.edit("fleet.dat", 8, "1 2 3 /");
    tiny.edit("fleet.dat", 9, "1,,4 5 6");
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    const DataModel& dm = run.dm;
    EXPECT_EQ(dm.catchnum(1, 2000), 100.0);
    EXPECT_EQ(dm.catchnum(2, 2000), kMissing);
    EXPECT_EQ(dm.catchnum(3, 2000), 300.0);
    EXPECT_EQ(dm.catchnum(2, 2001), 201.0);
    EXPECT_EQ(dm.catchnum(3, 2001), kMissing);
    EXPECT_EQ(dm.catchnum(4, 2001), kMissing);
    EXPECT_EQ(dm.catchnum(1, 2002), 102.0);  // the next year starts on the next line
    EXPECT_EQ(dm.catchnum(2, 2003), kMissing);
    EXPECT_EQ(dm.catchnum(3, 2003), 303.0);
    EXPECT_EQ(dm.landings(2000), kMissing);
    EXPECT_EQ(dm.landings(2001), kMissing);
    EXPECT_EQ(dm.landings(2002), 120.0);
    EXPECT_EQ(dm.natmort(3, 2004), kMissing);
    EXPECT_EQ(dm.bsurvey(2, 2004), kMissing);
    EXPECT_EQ(dm.bsurvey_wts(2, 2004), kMissing);
    EXPECT_EQ(dm.bsurvey_wts(2, 2005), 1.0);
    EXPECT_NE(dm.survey(1, 2, 2001), kMissing);
    EXPECT_EQ(dm.survey(1, 3, 2001), kMissing);
    EXPECT_EQ(dm.survey(1, 4, 2001), kMissing);
    EXPECT_EQ(dm.survey(1, 1, 2002), kMissing);
    EXPECT_NE(dm.survey(1, 2, 2002), kMissing);
    EXPECT_EQ(dm.survey_q(1, 1, 2002), kMissing);
}

// Edits that put numbers into the tiny data set whose quotients, sums or means cannot be
// represented; each is refused as a bad number of its file, naming the line and value.
struct BadNumber {
    std::vector<std::tuple<const char*, std::size_t, const char*>> edits;  // file, line, text
    const char* file;
    const char* detail;  // what the detail begins with
};

TEST(LowestoftImport, NumbersThatCannotBeRepresentedAreRefused) {
    const BadNumber cases[] = {
        {{{"fleet.dat", 7, "1e-320 1 2 3 4"}},
         "fleet.dat",
         "line 7: \"1e-320\" is too near zero to be represented"},
        {{{"fleet.dat", 19, "0.5 1e308 4 4 4"}},
         "fleet.dat",
         "line 19: index 1e+308 at age 2 divided by effort 0.5 gives an index per unit effort "
         "that cannot be represented"},
        {{{"fleet.dat", 7, "1e10 1e-300 2 3 4"}},
         "fleet.dat",
         "line 7: index 1e-300 at age 1 divided by effort 1e+10 gives an index per unit effort "
         "that cannot be represented"},
        {{{"fleet.dat", 7, "1 1e308 2 3 4"}, {"fleet.dat", 8, "1 2 1e308 4 5"}},
         "fleet.dat",
         "line 7: index per unit effort 1e+308 of Survey A at age 1 in 2000: the series' values "
         "sum beyond the largest number, so their mean cannot be formed"},
        {{{"fleet.dat", 7, "1 1e300 2 3 4"}, {"fleet.dat", 8, "1 1e-300 3 4 5"}},
         "fleet.dat",
         "line 8: index per unit effort 1e-300 of Survey A at age 1 in 2001 is too small beside "
         "the series' mean, "},
        {{{"bio.dat", 5, "2004 1e308 5 1"}, {"bio.dat", 6, "2005 1e308 5 1"}},
         "bio.dat",
         "line 5: biomass index 1e+308 of BioA in 2004: the series' values sum beyond the largest "
         "number"},
        {{{"cw.dat", 10, "1e308 3 4 5 6"}, {"cw.dat", 11, "1e308 4 5 6 7"}},
         "cw.dat",
         "line 10: 1e+308 at age 1 in 2004: the 3-year mean that fills age 1 in 2006 cannot be "
         "represented"},
    };
    for (const BadNumber& c : cases) {
        DataSetCopy tiny;
        for (const auto& [file, line, text] : c.edits) tiny.edit(file, line, std::string(text));
        ImportRun run(tiny.path("index.txt"));
        const ImportResult& r = run.go();
        SCOPED_TRACE(c.detail);
        EXPECT_EQ(r.status, kStatusBadValue);
        EXPECT_EQ(r.message, std::string("Error reading file:              ") + c.file);
        EXPECT_EQ(r.detail.substr(0, std::strlen(c.detail)), c.detail) << r.detail;
        EXPECT_FALSE(run.dm.arrays_exist());
    }
}

// The proportions of F and of M before spawning lie from 0 to 1; -99 marks a missing
// value. Anything else is refused with its file, line and value.
TEST(LowestoftImport, ProportionsBeforeSpawningOutsideZeroToOneAreRefused) {
    const BadNumber refused[] = {
        {{{"pf.dat", 6, "1e300"}},
         "pf.dat",
         "line 6: proportion of F before spawning 1e+300 at age 1 in 2000 lies outside 0 to 1 "
         "(-99 marks a missing value)"},
        {{{"pm.dat", 6, "8e307"}}, "pm.dat", "line 6: proportion of M before spawning 8e+307 at"},
        {{{"pf.dat", 6, "1e308"}, {"pm.dat", 6, "1e308"}}, "pf.dat", "line 6: proportion of F"},
        {{{"pm.dat", 5, "5"}, {"pm.dat", 6, "0.5\n0.5\n0.5\n-1\n0.5\n0.5\n0.5\n0.5"}},
         "pm.dat",
         "line 9: proportion of M before spawning -1 at age 1 in 2003 lies outside 0 to 1"},
        {{{"pf.dat", 5, "2"}, {"pf.dat", 6, "0 0.25 1.0001 1 -99"}},
         "pf.dat",
         "line 6: proportion of F before spawning 1.0001 at age 3 in 2000 lies outside"},
    };
    for (const BadNumber& c : refused) {
        DataSetCopy tiny;
        for (const auto& [file, line, text] : c.edits) tiny.edit(file, line, std::string(text));
        ImportRun run(tiny.path("index.txt"));
        const ImportResult& r = run.go();
        SCOPED_TRACE(c.detail);
        EXPECT_EQ(r.status, kStatusBadValue);
        EXPECT_EQ(r.message, std::string("Error reading file:              ") + c.file);
        EXPECT_EQ(r.detail.substr(0, std::strlen(c.detail)), c.detail) << r.detail;
        EXPECT_FALSE(run.dm.data_loaded);
    }

    // The ends of the range and the missing value pass; a missing proportion leaves the
    // proportion of Z missing.
    DataSetCopy tiny;
    tiny.edit("pf.dat", 5, "2");
    tiny.edit("pf.dat", 6, "0 1 -99 0.5 0.5");
    tiny.edit("pm.dat", 5, "2");
    tiny.edit("pm.dat", 6, "1 0 0.5 -99 0.5");
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.detail;
    EXPECT_EQ(run.dm.zprop(1, 2003), 0.5);
    EXPECT_EQ(run.dm.zprop(2, 2003), 0.5);
    EXPECT_EQ(run.dm.zprop(3, 2003), kMissing);
    EXPECT_EQ(run.dm.zprop(4, 2003), kMissing);
}

TEST(LowestoftImport, SelectionAndPlusGroups) {
    DataSetCopy tiny;
    ImportRun run(tiny.path("index.txt"));
    run.prompts.adjust = [](SeriesSettings& s) {
        s.tuning_selected[0] = false;   // Survey A out
        s.plus_group[1] = true;         // Survey B: ages 2 to 4
        s.biomass_selected[0] = false;  // BioB only
        s.mean_f_first_age = 2;
        s.mean_f_last_age = 3;
        s.ref_age = 3;
        s.catch_plus_group = false;
        s.run_retro = false;
    };
    ASSERT_EQ(run.go().status, 0) << run.result.message;
    const DataModel& dm = run.dm;
    EXPECT_EQ(dm.num_surveys, 1);
    EXPECT_EQ(dm.survey_names(1), "Survey B");
    EXPECT_EQ(dm.model_first_age, 2);
    EXPECT_EQ(dm.model_last_age, 4);
    EXPECT_EQ(dm.model_first_year, 2002);
    EXPECT_EQ(dm.survey_last_age(1), 4);
    EXPECT_EQ(dm.survey_num_ages(1), 3);
    EXPECT_EQ(dm.num_retro_years, 1);  // 6 years: a peel keeps 5
    EXPECT_EQ(dm.array_first_age, 1);
    EXPECT_EQ(dm.array_last_age, 5);            // the catch files' last age is an ordinary age now
    EXPECT_EQ(dm.catchnum(5, 2003), kMissing);  // outside the model ages
    EXPECT_EQ(dm.catchnum(4, 2003), 403.0);
    EXPECT_EQ(dm.num_bsurveys, 1);
    EXPECT_DOUBLE_EQ(dm.bsurvey(1, 2004), 1.0);
    // The series' dropped plus group: not read, not in the mean.
    EXPECT_EQ(dm.survey(1, 5, 2003), kMissing);
    EXPECT_DOUBLE_EQ(dm.survey(1, 2, 2007), 4.0 / ((11 * 2.0 + 3 * 4.0) / 14));
    EXPECT_NE(run.find("Survey B               2         4      2002      2007    0.000    0.250"),
              -1);
    EXPECT_NE(run.find("No retrospective analyses to be run."), -1);
}

// A series name beyond ASCII, in the UTF-8 of the program or in the Windows-1252 of a data
// set made under Windows: the same name in the data model and in the listing, whose
// columns stay in line.
TEST(LowestoftImport, SeriesNamesBeyondAsciiInEitherEncoding) {
    for (const char* written : {"Ship surveys \u00d6resund", "Ship surveys \xd6resund"}) {
        SCOPED_TRACE(written);
        DataSetCopy tiny;
        tiny.edit("fleet.dat", 3, written);
        tiny.edit("bio.dat", 3, "Year Bio\xc5 BioB Spare");
        ImportRun run(tiny.path("index.txt"));
        ASSERT_EQ(run.go().status, 0) << run.result.message << run.result.detail;
        EXPECT_EQ(run.dm.survey_names(1), "Ship surveys \u00d6resund");
        EXPECT_EQ(run.dm.bsurvey_names.at(0), "Bio\u00c5");
        EXPECT_NE(run.find("Ship surveys \u00d6         1         4      2000      2007"), -1);
        EXPECT_NE(run.find("Bio\u00c5                   -         -      2003      2006"), -1);
    }
}

// A text of UTF-8 lines ended by LF in another form: other line ends, a byte order mark,
// UTF-16 in either byte order.
struct TextForm {
    const char* name;
    const char* line_end;
    enum Encoding { kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be } encoding;
};

std::string in_form(const std::string& text, const TextForm& form) {
    std::string lines;
    for (char c : text) c == '\n' ? lines += form.line_end : lines += c;
    if (form.encoding == TextForm::kUtf8) return lines;
    if (form.encoding == TextForm::kUtf8Bom) return "\xEF\xBB\xBF" + lines;
    std::u16string units = u"\uFEFF";
    for (std::size_t i = 0; i < lines.size();) {
        const auto b = static_cast<unsigned char>(lines[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (lines[i + k] & 0x3F);
        i += n;
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    std::string bytes;
    for (char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        bytes += form.encoding == TextForm::kUtf16Le ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
}

// Every file of a data set with the line ends of old Macs (CR), of a copy that added a
// CR to each CR LF, with a byte order mark, or in UTF-16: read as the same text.
TEST(LowestoftImport, LineEndsAndEncodingsReadAsTheirText) {
    DataSetCopy plain;
    plain.edit("fleet.dat", 3, "Ship surveys \u00d6resund \U0001D11E");
    plain.edit("bio.dat", 3, "Year Bio\u20ac BioB Spare");
    ImportRun as_lf(plain.path("index.txt"));
    ASSERT_EQ(as_lf.go().status, 0) << as_lf.result.detail;
    ASSERT_NE(as_lf.find("Age-structured index 1: Ship surveys \u00d6resund \U0001D11E"), -1);

    const TextForm forms[] = {
        {"CR", "\r", TextForm::kUtf8},
        {"CR CR LF", "\r\r\n", TextForm::kUtf8},
        {"UTF-8 with BOM", "\r\n", TextForm::kUtf8Bom},
        {"UTF-16LE with BOM", "\r\n", TextForm::kUtf16Le},
        {"UTF-16BE with BOM", "\n", TextForm::kUtf16Be},
        {"UTF-16LE with BOM, CR", "\r", TextForm::kUtf16Le},
    };
    for (const TextForm& form : forms) {
        SCOPED_TRACE(form.name);
        DataSetCopy copy(plain.path(""));
        for (const auto& entry : fs::directory_iterator(copy.path(""))) {
            const std::string text = test_helpers::read_file(entry.path());
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << in_form(text, form);
        }
        ImportRun run(copy.path("index.txt"));
        if (run.go().status != 0) {
            ADD_FAILURE() << run.result.message << " / " << run.result.detail;
            continue;
        }
        EXPECT_EQ(run.out.lines, as_lf.out.lines);
        EXPECT_EQ(run.import.index_file().title, "Tiny data set for the import tests");
        for (int k = 0; k < kNumCatchFiles; ++k)
            EXPECT_EQ(run.import.catch_headers()[k].title, as_lf.import.catch_headers()[k].title);
        EXPECT_EQ(run.import.fleet_files().tuning.title, as_lf.import.fleet_files().tuning.title);
        EXPECT_EQ(run.import.biomass_files().index.title, as_lf.import.biomass_files().index.title);
        for (auto table : {&DataModel::catchnum, &DataModel::stockwt, &DataModel::bsurvey})
            EXPECT_EQ(cells(run.dm.*table), cells(as_lf.dm.*table));
        EXPECT_EQ(cells(run.dm.survey), cells(as_lf.dm.survey));
    }
}

// Retrospective runs with the fewest model years: five give peel 0 alone, four none.
TEST(LowestoftImport, RetrospectiveRunsNeedFiveModelYears) {
    struct Case {
        const char* years;      // of Survey B, the only series selected
        std::size_t last_line;  // of the fleet files: its rows end there
        int status;
        const char* message;
        int num_retro_years;
    };
    const Case cases[] = {
        {"2002 2006", 23, 0, "No errors in reading file:       q.dat", 0},
        {"2002 2005", 22, 1,
         "Retrospective analyses need at least 5 model years; the selected series give 4.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.years);
        DataSetCopy tiny;
        cut_survey_b(tiny, c.years, nullptr, c.last_line);
        ImportRun run(tiny.path("index.txt"));
        run.prompts.adjust = [](SeriesSettings& s) {
            select_survey_b_alone(s);
            s.run_retro = true;
        };
        const ImportResult& r = run.go();
        EXPECT_EQ(r.message, c.message);
        if (c.status != 0) continue;
        ASSERT_EQ(r.status, 0) << r.detail;
        EXPECT_EQ(run.dm.num_years, 5);
        EXPECT_TRUE(run.dm.run_retro);
        EXPECT_EQ(run.dm.num_retro_years, c.num_retro_years);
    }
}

// Survey B alone, cut to fewer ages or years: the selection is refused where the model
// could not be fitted to it, and taken at the smallest window that can.
TEST(LowestoftImport, ModelWindowsTooSmallToFitAreRefused) {
    struct Case {
        const char* ages;       // of Survey B
        const char* years;      // of Survey B
        std::size_t last_line;  // of the fleet files: its rows end there
        const char* message;    // empty when the import goes through
    };
    const Case cases[] = {
        {"2 2", "2002 2007", 24,
         "The model needs at least 2 ages; the selected series give 1 (2 to 2)."},
        {"2 3", "2002 2007", 24, ""},
        {"2 5", "2002 2004", 21,
         "The model needs at least 4 years; the selected series give 3 (2002 to 2004)."},
        {"2 5", "2002 2005", 22, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ages) + ", " + c.years);
        DataSetCopy tiny;
        cut_survey_b(tiny, c.years, c.ages, c.last_line);
        ImportRun run(tiny.path("index.txt"));
        run.prompts.adjust = [](SeriesSettings& s) {
            select_survey_b_alone(s);
            s.mean_f_first_age = s.mean_f_last_age = s.ref_age = 2;
            s.run_retro = false;
        };
        const ImportResult& r = run.go();
        if (*c.message) {
            EXPECT_EQ(r.message, c.message);
            EXPECT_FALSE(run.dm.arrays_exist());
        } else {
            EXPECT_EQ(r.status, 0) << r.message << r.detail;
        }
    }
}

// The catch files hold ages 1 to 5: with age 5 a plus group, the catch ages must hold an
// age below it.
TEST(LowestoftImport, CatchAgesThatHoldOnlyThePlusGroupAreRefused) {
    struct Case {
        int first_age, last_age;
        bool plus_group;
        const char* message;  // empty when the import goes through
    };
    const Case cases[] = {
        {5, 5, true,
         "The age range for catch data, 5 to 5, holds no age once its last age, 5, is "
         "dropped as a plus group."},
        {5, 5, false, ""},
        {4, 5, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first_age) + (c.plus_group ? " plus group" : ""));
        DataSetCopy tiny;
        ImportRun run(tiny.path("index.txt"));
        run.prompts.adjust = [&](SeriesSettings& s) {
            s.catch_first_age = c.first_age;
            s.catch_last_age = c.last_age;
            s.catch_plus_group = c.plus_group;
        };
        const ImportResult& r = run.go();
        if (*c.message) {
            EXPECT_EQ(r.message, c.message);
        } else {
            ASSERT_EQ(r.status, 0) << r.message << r.detail;
            // The one age with catch data: the last age read.
            const int read = c.plus_group ? 4 : 5;
            for (int age = 1; age <= 5; ++age)
                EXPECT_EQ(run.dm.catchnum(age, 2003) != kMissing, age == read) << age;
        }
    }
}

TEST(LowestoftImport, SettingsThatMakeNoModelAreRefused) {
    DataSetCopy tiny;
    ImportRun run(tiny.path("index.txt"));
    run.prompts.adjust = [](SeriesSettings& s) { s.tuning_selected.assign(2, false); };
    EXPECT_EQ(run.go().message, "Select at least one age-structured tuning series.");
    run.prompts.adjust = [](SeriesSettings& s) { s.ref_age = 7; };
    EXPECT_EQ(run.go().message, "The reference age must lie within the model ages, 1 to 5.");
    // The scan's three times lambda would not be a number.
    run.prompts.adjust = [](SeriesSettings& s) { s.lambda = 1e308; };
    EXPECT_EQ(run.go().message, "Lambda must not be above 1e300.");
    EXPECT_FALSE(run.dm.arrays_exist());
}

TEST(LowestoftImport, NamesResolveAgainstTheIndexFolderWithEitherSeparator) {
    DataSetCopy tiny;
    fs::create_directory(tiny.path("data"));
    fs::rename(tiny.path("cn.dat"), tiny.path("data/cn.dat"));
    auto lines = tiny.lines("index.txt");
    lines[1] = "12";  // only the first character is the code
    lines[3] = "data\\cn.dat";
    std::string crlf;
    for (const auto& l : lines) crlf += l + "  \r\n";
    test_helpers::write_file(tiny.path("index.txt"), crlf);
    ImportRun run(tiny.path("index.txt"));
    ASSERT_EQ(run.go().status, 0) << run.result.message;
    EXPECT_NE(run.find("Catch numbers file exists:          data\\cn.dat"), -1);

    // A folder is no data file, and a typed index file name must exist.
    tiny.edit("index.txt", 5, "data");
    const ImportResult& r = run.go();
    EXPECT_EQ(r.status, kStatusCannotRead);
    EXPECT_EQ(r.message, "Error reading file:              data");
    EXPECT_EQ(r.detail, "the file cannot be read: it is not a regular file");
    run.prompts.index_file = tiny.path("nothere.txt");
    EXPECT_EQ(run.go().status, kStatusMissingFile);
    EXPECT_EQ(run.result.message, "No index file: nothere.txt");

    // An index file named relative to the current directory, which the import changes.
    tiny.edit("index.txt", 5, "cw.dat");
    fs::current_path(tiny.path("data"));
    run.prompts.index_file = fs::path("..") / "index.txt";
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    EXPECT_EQ(fs::current_path(), fs::canonical(tiny.path("")));
}

// Only a name under which nothing exists is missing. A name that cannot be looked up, or
// a file that cannot be read, is refused with the system's reason, optional or not.
TEST(LowestoftImport, FilesThatCannotBeReadAreRefusedWithTheSystemsReason) {
    struct Case {
        std::size_t line;  // of the index file
        const char* name;
        int status;
        const char* message;
        const char* detail;
    };
    const std::string loop = "the file cannot be read: Too many levels of symbolic links";
    const Case cases[] = {
        {5, "loop.dat", kStatusCannotRead, "Error reading file:              loop.dat",
         loop.c_str()},
        {16, "loop.dat", kStatusCannotRead, "Error reading file:              loop.dat",
         loop.c_str()},
        {17, "loop.dat/bw.dat", kStatusCannotRead,
         "Error reading file:              loop.dat/bw.dat", loop.c_str()},
        // A plain file where a folder should be: no such file.
        {5, "la.dat/cw.dat", kStatusMissingFile, "No catch weights file: la.dat/cw.dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.name);
        DataSetCopy tiny;
        fs::create_symlink("loop.dat", tiny.path("loop.dat"));
        tiny.edit("index.txt", c.line, c.name);
        ImportRun run(tiny.path("index.txt"));
        const ImportResult& r = run.go();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_FALSE(r.loaded);
    }
}

// Permissions bind every user but root, so this is checked only when the tests do not run
// as root: a file that may not be read, and one in a folder that may not be searched.
TEST(LowestoftImport, FilesWithoutPermissionAreRefusedWithTheSystemsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root may read every file";
    struct Case {
        std::size_t line;  // of the index file
        const char* name;
    };
    const Case cases[] = {{4, "cn.dat"}, {5, "locked/cw.dat"}, {16, "locked/bio.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSetCopy tiny;
        fs::create_directory(tiny.path("locked"));
        for (const char* file : {"cw.dat", "bio.dat"})
            fs::copy_file(tiny.path(file), tiny.path("locked") / file);
        tiny.edit("index.txt", c.line, c.name);
        // The file itself may not be read, or the folder that holds it not be searched.
        const fs::path locked =
            tiny.path(std::string(c.name).substr(0, std::string(c.name).find('/')));
        fs::permissions(locked, fs::is_directory(locked)
                                    ? fs::perms::owner_read | fs::perms::owner_write
                                    : fs::perms::none);
        ImportRun run(tiny.path("index.txt"));
        const ImportResult& r = run.go();
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(r.status, kStatusCannotRead);
        EXPECT_EQ(r.message, std::string("Error reading file:              ") + c.name);
        EXPECT_EQ(r.detail, "the file cannot be read: Permission denied");
    }
}

// An optional file named in the index file under which nothing exists counts as absent,
// and the text says which line of the index file named it.
TEST(LowestoftImport, OptionalFilesNamedButMissingAreNamed) {
    struct Case {
        std::size_t line;  // of the index file
        const char* name;
        const char* absent;  // the line that says the file is absent
    };
    const Case cases[] = {
        {14, "qq.dat", "No age-structured catchability file selected."},
        {15, "wts.dat", "No age-structured weighting file selected."},
        {16, "bioo.dat", "No biomass tuning file selected."},
        {16, "la.dat/bio.dat", "No biomass tuning file selected."},
        {17, "bw.dat", "No biomass index weighting file selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSetCopy tiny;
        tiny.edit("index.txt", c.line, c.name);
        ImportRun run(tiny.path("index.txt"));
        ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
        const long absent = run.find(c.absent);
        ASSERT_NE(absent, -1);
        EXPECT_EQ(run.out.lines.at(absent + 1), "Line " + std::to_string(c.line) +
                                                    " of the index file names a file that does "
                                                    "not exist: " +
                                                    c.name);
    }

    // A tuning file is needed: the import ends, naming the line.
    DataSetCopy tiny;
    tiny.edit("index.txt", 13, "fleets.dat");
    ImportRun run(tiny.path("index.txt"));
    const ImportResult& r = run.go();
    EXPECT_EQ(r.status, kStatusCheckFailed);
    EXPECT_EQ(r.message, "No age-structured tuning file selected.");
    EXPECT_EQ(r.detail, "Line 13 of the index file names a file that does not exist: fleets.dat");

    // None, a blank line and a line that begins with "*" name no file.
    for (const char* none : {"None", "", "*bw.dat"}) {
        tiny.edit("index.txt", 13, "fleet.dat");
        tiny.edit("index.txt", 17, none);
        ASSERT_EQ(run.go().status, 0) << run.result.detail;
        for (const std::string& line : run.out.lines) EXPECT_NE(line.substr(0, 5), "Line ");
    }
}

// 30 series of ages 0 to 100 need more room for the regressions between ages than one
// array may take.
TEST(LowestoftImport, AllocationFailureEndsTheImportCleanly) {
    DataSetCopy tiny;
    std::vector<std::string> fleet = {"Thirty wide series", "130"};
    for (int i = 1; i <= 30; ++i) {
        fleet.push_back("Series " + std::to_string(i));
        fleet.push_back("2000 2007");
        fleet.push_back("1 1 0.5 0.75");
        fleet.push_back("0 100");
        std::string line = "1 101*1";
        for (int y = 0; y < 8; ++y) fleet.push_back(line);
    }
    tiny.write("fleet.dat", fleet);
    tiny.edit("index.txt", 14, "None");
    ImportRun run(tiny.path("index.txt"));
    const ImportResult& r = run.go();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "Allocation error for age_regressions");
    EXPECT_FALSE(r.end_program);
    EXPECT_EQ(run.prompts.allocation_messages,
              std::vector<std::string>{"Allocation error for age_regressions"});
    EXPECT_FALSE(run.dm.arrays_exist());

    run.prompts.allocation_answer = false;  // Cancel
    EXPECT_TRUE(run.go().end_program);
}

// The real data sets, read in place.
class RealDataSet : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kFolder)) GTEST_SKIP() << "no shared data at " << kFolder;
    }
    void TearDown() override { fs::current_path(start_); }
    static inline const fs::path kFolder = fs::path(SHARED_DATA_DIR) / "lowestoft";
    fs::path start_ = fs::current_path();
};

struct SeriesExpectation {
    const char* name;
    int first_age, last_age, first_year, last_year;
};

// A check of a standardised index against its file: the ratio of two of its cells is the
// ratio of their raw values (both in a year of one effort).
struct IndexRatio {
    int series, age1, age2, year;
    double raw1, raw2;
};

void expect_standardised(const DataModel& dm, int s) {
    double sum = 0;
    int count = 0;
    for (int a = dm.model_first_age; a <= dm.model_last_age; ++a)
        for (int y = dm.model_first_year; y <= dm.model_last_year; ++y)
            if (!is_missing(dm.survey(s, a, y))) sum += dm.survey(s, a, y), ++count;
    EXPECT_NEAR(sum / count, 1.0, 1e-12) << "series " << s;
}

// Every selected series as in its file, and standardised.
template <std::size_t N>
void expect_series(const DataModel& dm, const SeriesExpectation (&series)[N]) {
    ASSERT_EQ(dm.num_surveys, static_cast<int>(N));
    for (int s = 1; s <= static_cast<int>(N); ++s) {
        const auto& e = series[s - 1];
        EXPECT_EQ(dm.survey_names(s), e.name);
        EXPECT_EQ(dm.survey_first_age(s), e.first_age);
        EXPECT_EQ(dm.survey_last_age(s), e.last_age);
        EXPECT_EQ(dm.survey_first_year(s), e.first_year);
        EXPECT_EQ(dm.survey_last_year(s), e.last_year);
        expect_standardised(dm, s);
    }
}

TEST_F(RealDataSet, Turbot) {
    ImportRun run(kFolder / "tur.27.4_IBP2018" / "index-kovra.txt");
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    const DataModel& dm = run.dm;
    const SeriesExpectation series[] = {{"SNS", 1, 7, 1975, 2017},
                                        {"BTS-ISIS", 1, 7, 1985, 2017},
                                        {"NL_LPUE_age", 1, 9, 2002, 2016}};
    expect_series(dm, series);
    EXPECT_EQ(dm.model_first_age, 1);
    EXPECT_EQ(dm.model_last_age, 9);
    EXPECT_EQ(dm.model_first_year, 1975);
    EXPECT_EQ(dm.model_last_year, 2017);
    EXPECT_EQ(dm.num_bsurveys, 0);
    EXPECT_EQ(dm.landings(1975), 4588.0);
    EXPECT_EQ(dm.catchnum(1, 1975), 0.8);
    EXPECT_EQ(dm.catchnum(9, 2017), 11.56);
    EXPECT_EQ(dm.catchnum(1, 1979), -1.0);  // the files' own missing value is data
    EXPECT_EQ(dm.maturity(3, 2000), 0.47);
    const IndexRatio ratios[] = {{1, 1, 2, 1975, 92.7765, 80.0575},
                                 {1, 1, 2, 2017, 275.408, 51.376},  // mixed tabs and blanks
                                 {2, 1, 2, 2017, 2.65388, 0.46027}};
    for (const auto& q : ratios)
        EXPECT_DOUBLE_EQ(dm.survey(q.series, q.age1, q.year) / dm.survey(q.series, q.age2, q.year),
                         q.raw1 / q.raw2);
    EXPECT_EQ(dm.survey(1, 1, 2003), kMissing);  // a row of -1
}

TEST_F(RealDataSet, HerringMalinShelf) {
    ImportRun run(kFolder / "her.27.6a7bc_VIa" / "index-kovra.txt");
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    const DataModel& dm = run.dm;
    const SeriesExpectation series[] = {{"WoS/Malin Shelf Acoustic Survey", 1, 9, 1991, 2019},
                                        {"Scottish IBTS-Q1", 1, 9, 1994, 2019},
                                        {"Scottish IBTS-Q4", 1, 9, 1996, 2019}};
    expect_series(dm, series);
    EXPECT_EQ(dm.model_first_year, 1991);
    EXPECT_EQ(dm.array_first_year, 1957);
    EXPECT_EQ(dm.landings(1990), kMissing);  // before the model years
    EXPECT_EQ(dm.landings(1991), 66229.0);
    EXPECT_EQ(dm.catchnum(1, 1991), 27071.0);
    EXPECT_EQ(dm.catchnum(8, 2019), 543.0);     // before the trailing comment
    EXPECT_EQ(dm.catchnum(9, 2019), kMissing);  // the catch plus group
    const IndexRatio ratios[] = {{1, 1, 2, 1991, 338312, 294484}, {1, 8, 9, 2019, 16839, 21113}};
    for (const auto& q : ratios)
        EXPECT_DOUBLE_EQ(dm.survey(q.series, q.age1, q.year) / dm.survey(q.series, q.age2, q.year),
                         q.raw1 / q.raw2);
}

TEST_F(RealDataSet, HerringIrishSeaWithBiomassIndex) {
    ImportRun run(kFolder / "her.27.nirs_IrishSea" / "index-kovra.txt");
    ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
    const DataModel& dm = run.dm;
    const SeriesExpectation series[] = {
        {"FLT01: Northern Ireland acoustic surveys (age disaggregated) (Catch: Thousands) "
         "(Effort: Unknown)",
         1, 8, 1994, 2022}};
    expect_series(dm, series);
    ASSERT_EQ(dm.num_bsurveys, 1);
    EXPECT_NE(run.find("NINEL                  -         -      1993      2015"), -1);
    EXPECT_EQ(dm.model_first_year, 1993);  // widened by the biomass index
    EXPECT_EQ(dm.model_last_year, 2022);
    EXPECT_DOUBLE_EQ(dm.bsurvey(1, 1993) / dm.bsurvey(1, 1994), 38.3 / 71.2);
    EXPECT_EQ(dm.bsurvey(1, 2016), kMissing);  // beyond the 23 rows that line 2 names
    EXPECT_EQ(run.find("Rows of ssb_o.txt from line 27 on are not read: line 2 gives 23 data "
                       "rows."),
              run.find("NINEL                  -         -      1993      2015") + 1);
    EXPECT_EQ(dm.bsurvey_wts(1, 2015), 1.0);
    EXPECT_EQ(dm.landings(1993), 4409.0);
    EXPECT_EQ(dm.catchnum(1, 2022), 13155.0);
    EXPECT_EQ(dm.catchnum(7, 2022), 152.0);
    EXPECT_EQ(dm.catchnum(1, 2009), kMissing);  // written -99 in this copy
    EXPECT_DOUBLE_EQ(dm.survey(1, 1, 2022) / dm.survey(1, 2, 2022), 644282.0 / 182099.0);
}

// The turbot catch numbers with one year more than the header names, on one line per
// year and wrapped after the fifth value: the year beyond the header is not read, both
// import as the file itself does, and the listing names the line where the year begins.
TEST_F(RealDataSet, TurbotCatchNumbersWrappedWithAYearMore) {
    DataSetCopy copy(kFolder / "tur.27.4_IBP2018");
    const std::vector<std::string> original = copy.lines("canum.txt");
    ImportRun as_is(copy.path("index-kovra.txt"));
    ASSERT_EQ(as_is.go().status, 0) << as_is.result.detail;

    std::vector<std::string> one_line = original;
    one_line.push_back("0\t410.5\t980\t301.25\t120\t61\t33.3\t20\t9.75\t30.5");
    std::vector<std::string> wrapped(one_line.begin(), one_line.begin() + 5);
    for (std::size_t i = 5; i < one_line.size(); ++i) {
        std::istringstream in(one_line[i]);
        std::string head, tail;
        int k = 0;
        for (std::string item; in >> item; ++k) (k < 5 ? head : tail) += item + " ";
        wrapped.push_back(head);
        wrapped.push_back(tail);
    }
    ASSERT_EQ(wrapped.size(), 93u);

    const long read_ok = as_is.find("No errors in reading file:       canum.txt");
    ASSERT_NE(read_ok, -1);
    for (const auto& [lines, unread] : {std::pair{&one_line, 49}, std::pair{&wrapped, 92}}) {
        copy.write("canum.txt", *lines);
        ImportRun run(copy.path("index-kovra.txt"));
        ASSERT_EQ(run.go().status, 0) << run.result.message << " / " << run.result.detail;
        auto expected = as_is.out.lines;
        expected.insert(expected.begin() + read_ok + 1,
                        "Rows of canum.txt from line " + std::to_string(unread) +
                            " on are not read: line 3 gives the years 1975 to 2017.");
        EXPECT_EQ(run.out.lines, expected);
        EXPECT_EQ(cells(run.dm.catchnum), cells(as_is.dm.catchnum));
    }
}

// An Irish Sea copy whose proportion of F or of M before spawning (one value for every
// age and year) lies far beyond 1 is refused, naming the file, the line and the value.
TEST_F(RealDataSet, IrishSeaProportionsBeforeSpawningBeyondOneAreRefused) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"fprop.txt", "1e300",
         "line 6: proportion of F before spawning 1e+300 at age 1 in 1961 lies outside 0 to 1 "
         "(-99 marks a missing value)"},
        {"mprop.txt", "8e307",
         "line 6: proportion of M before spawning 8e+307 at age 1 in 1961 lies outside 0 to 1 "
         "(-99 marks a missing value)"},
    };
    for (const auto& [file, value, detail] : cases) {
        DataSetCopy copy(kFolder / "her.27.nirs_IrishSea");
        copy.edit(file, 6, std::string("   ") + value);
        ImportRun run(copy.path("index-kovra.txt"));
        run.prompts.adjust = [](SeriesSettings& s) {
            s.plus_group.at(0) = true;
            s.mean_f_first_age = 1;
            s.mean_f_last_age = 6;
        };
        const ImportResult& r = run.go();
        EXPECT_EQ(r.status, kStatusBadValue);
        EXPECT_EQ(r.message, std::string("Error reading file:              ") + file);
        EXPECT_EQ(r.detail, detail);
        EXPECT_FALSE(r.loaded);
    }
}

TEST_F(RealDataSet, TurbotWithAgeAggregatedSeriesIsRefused) {
    ImportRun run(kFolder / "tur.27.4_IBP2018" / "index-allfleets.txt");
    const ImportResult& r = run.go();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "Age range incorrect: fleet.txt, fleet NL_LPUE_orig");
    EXPECT_EQ(r.detail, "line 90: ages -1 to -1; ages must run upwards from 0 to at most 100");
    EXPECT_FALSE(run.prompts.setup_shown);
}

TEST_F(RealDataSet, IrishSeaCatchNumbersWithNAAreRefused) {
    ImportRun run(kFolder / "her.27.nirs_IrishSea" / "index-original-canum.txt");
    const ImportResult& r = run.go();
    EXPECT_GT(r.status, 1);
    EXPECT_EQ(r.message, "Error reading file:              canum.txt");
    EXPECT_EQ(r.detail, "line 54: \"NA\" is not a number");
    EXPECT_FALSE(run.dm.arrays_exist());
}

// One-line edits of the tiny data set that the import refuses, with the status and the
// message it returns.
struct BadEdit {
    const char* file;
    std::size_t line;                 // from 1
    std::optional<std::string> text;  // nothing: the file ends before this line
    int status;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const BadEdit& e) {
    return os << e.file << ":" << e.line << " " << e.text.value_or("<cut>");
}

class RefusedEdit : public ::testing::TestWithParam<BadEdit> {};

TEST_P(RefusedEdit, EndsTheImportWithItsStatusAndMessage) {
    const BadEdit& e = GetParam();
    DataSetCopy tiny;
    tiny.edit(e.file, e.line, e.text);
    const fs::path folder_before = fs::current_path();
    ImportRun run(tiny.path("index.txt"));
    const ImportResult& r = run.go();
    EXPECT_EQ(r.status, e.status) << r.detail;
    EXPECT_EQ(r.message, e.message) << r.detail;
    EXPECT_FALSE(r.loaded);
    EXPECT_FALSE(run.dm.data_loaded);
    EXPECT_FALSE(run.dm.arrays_exist());
    // The result files of the data set still loaded must not land beside this one.
    EXPECT_EQ(fs::current_path(), folder_before);
}

const BadEdit kBadEdits[] = {
    {"index.txt", 2, " 1", 1, "Index file code incorrect (should be 1): index.txt"},
    {"index.txt", 2, std::nullopt, 1, "Index file code incorrect (should be 1): index.txt"},
    {"index.txt", 7, std::nullopt, -1, "End of file encountered: index.txt"},
    {"index.txt", 5, "nothere.dat", -2, "No catch weights file: nothere.dat"},
    {"index.txt", 13, "None", 1, "No age-structured tuning file selected."},
    {"index.txt", 13, "*fleet.dat", 1, "No age-structured tuning file selected."},
    {"cn.dat", 2, "1 3", 1, "File code incorrect (should be 2): cn.dat"},
    {"pm.dat", 2, "2 8", 1, "Sex code incorrect (should be 1): pm.dat"},
    {"cn.dat", 2, std::nullopt, -1, "End of file encountered:         cn.dat"},
    {"cn.dat", 2, "1,,2", 5010, "Error reading file:              cn.dat"},
    {"cn.dat", 2, "1/", 5010, "Error reading file:              cn.dat"},
    {"cn.dat", 3, "2*", 5010, "Error reading file:              cn.dat"},
    {"cn.dat", 3, "2007 2000", 1, "Year range incorrect: cn.dat"},
    {"cn.dat", 3, "0 2000000000", 1, "Year range incorrect: cn.dat"},
    {"cn.dat", 3, "1700 2007", 1, "Year range incorrect: cn.dat"},
    {"cn.dat", 4, "5 1", 1, "Age range incorrect: cn.dat"},
    {"cn.dat", 4, "1 2147483647", 1, "Age range incorrect: cn.dat"},
    {"la.dat", 5, "1", 1, "Error reading file:              la.dat"},
    {"cn.dat", 5, "4", 1, "Error reading file:              cn.dat"},
    {"cn.dat", 8, "102 202 NA 402 502", 5010, "Error reading file:              cn.dat"},
    // A short row takes its last value from the next line, so the last year runs out.
    {"cn.dat", 8, "102 202 302", -1, "End of file encountered:         cn.dat"},
    {"cn.dat", 13, std::nullopt, -1, "End of file encountered:         cn.dat"},
    {"fleet.dat", 2, "100", 1, "Number of age-structured indices incorrect: fleet.dat"},
    {"fleet.dat", 2, "131", 1, "Number of age-structured indices incorrect: fleet.dat"},
    {"fleet.dat", 4, "2007 2000", 1, "Year range incorrect: fleet.dat, fleet Survey A"},
    {"fleet.dat", 5, "1 2 0.5 0.75", 1,
     "Effort code incorrect (should be 1): fleet.dat, fleet Survey A"},
    {"fleet.dat", 5, "1 1 0.5 0.5", 1, "Fleet timing incorrect: fleet.dat, fleet Survey A"},
    {"fleet.dat", 6, "-1 -1", 1, "Age range incorrect: fleet.dat, fleet Survey A"},
    {"fleet.dat", 4, "2000 2OO7", 5010, "Error reading file:              fleet.dat"},
    {"fleet.dat", 24, std::nullopt, -1, "End of file encountered:         fleet.dat"},
    {"fleet.dat", 7, "1 1 2 3", 5010, "Error reading file:              fleet.dat"},
    {"q.dat", 2, "101", 1, "Number of age-structured indices incorrect: q.dat"},
    {"q.dat", 5, "1 1 0.51 0.75", 1, "Fleet timing incorrect: q.dat, fleet Survey A catchability"},
    {"q.dat", 18, "2 4", 1, "Age range incorrect: q.dat, fleet Survey B catchability"},
    {"bio.dat", 2, "11 4 0", 1, "Number of biomass indices incorrect: bio.dat"},
    {"bio.dat", 2, "2 0 0", 1, "Number of biomass data rows incorrect: bio.dat"},
    {"bio.dat", 2, "2 5 0", -1, "End of file encountered:         bio.dat"},
    {"bio.dat", 6, "2004 40 5 1", 1, "Year range incorrect: bio.dat"},
    {"bio.dat", 6, "2002 40 5 1", 1, "Year range incorrect: bio.dat"},
    {"bio.dat", 4, "2003 10 NaN 1", 5010, "Error reading file:              bio.dat"},
    {"bio.dat", 3, "Year BioA", 5010, "Error reading file:              bio.dat"},
};

INSTANTIATE_TEST_SUITE_P(TinyDataSet, RefusedEdit, ::testing::ValuesIn(kBadEdits));

}  // namespace
}  // namespace kovra::lowestoft
