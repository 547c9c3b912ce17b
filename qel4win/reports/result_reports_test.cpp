/*
 * Checks the tables of the Summary and Full Results windows built after a VPA run: their sizes,
 * row labels, formatted cell texts, the lines of their text copy and the exact numbers their cells
 * keep. Each test goes through analyse, which loads a fixture, runs the VPA on it and only then
 * computes the global statistics, because the tables read both. One test also measures the
 * process's resident memory while the tables of the largest data set are built.
 */
#include "reports/result_reports.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/analysis_support.h"
#include "testing/fixtures.h"
#include "testing/process_memory.h"
#include "vpa/qmath.h"
#include "vpa/vpa.h"

namespace qel {
namespace {

// Bundles the data set with its statistics so that a test can take both at once with a structured
// binding.
struct Run {
    AssessmentData d;
    GlobalStatistics s;
};

Run analyse(const std::string& fixture) {
    // The statistics start empty and are filled only after run_vpa has written its results into
    // the data set; computing them first would read a data set the VPA has not run on.
    Run r{test::load_fixture(fixture), {}};
    run_vpa(r.d);
    compute_global_statistics(r.d, r.s);
    return r;
}

std::vector<std::string> copy_lines(const ResultTables& tables) {
    std::vector<std::string> lines;
    for (const auto& t : tables)
        for (auto& line : t.copy_texts()) lines.push_back(line);
    return lines;
}

TEST(SummaryTables, GridsAndTheirTextCopy) {
    const auto [d, s] = analyse("fixture_a");  // two gears
    const ResultTables tables = summary_tables(d, s);
    const ResultTable& catch_table = table_named(tables, kSummaryCatchTable);
    const ResultTable& per_recruit = table_named(tables, kSummaryPerRecruitTable);
    const ResultTable& population = table_named(tables, kSummaryPopulationTable);
    // Fixture a has two gears, so the Catch table has a label column, Total and one column per
    // gear, and the per-recruit table adds one Y/R column per gear to its three.
    EXPECT_EQ(catch_table.columns(), 4);
    EXPECT_EQ(per_recruit.columns(), 5);
    EXPECT_EQ(population.rows(), 13);
    // The grid's corner cell is empty, while the copy writes --- there.
    EXPECT_EQ(catch_table.cell(0, 0).text(), "");
    EXPECT_EQ(catch_table.cell(6, 0).text(), "Catch/D");
    EXPECT_EQ(population.cell(6, 1).text(), "700.00");

    const auto lines = copy_lines(tables);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], "---\tTotal\tGear 1\tGear 2");
    // Only the Total of Mean F is pinned to a value; the gear texts come from the grid, so the
    // line checks that copy and grid agree.
    EXPECT_EQ(lines[3], "Mean F\t0.500\t" + catch_table.cell(3, 2).text() + "\t" +
                            catch_table.cell(3, 3).text());
    EXPECT_EQ(lines[6].substr(0, 9), "Catch/D%\t");
    EXPECT_EQ(lines[7].substr(0, 9), "Catch/B%\t");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "B/R\tSSB/R\tY/R\tY/R Gear 1\tY/R Gear 2");
    EXPECT_EQ(lines[10], per_recruit.cell(1, 0).text() + "\t" + per_recruit.cell(1, 1).text() +
                             "\t" + per_recruit.cell(1, 2).text() + "\t" +
                             per_recruit.cell(1, 3).text() + "\t" + per_recruit.cell(1, 4).text());
    EXPECT_EQ(lines[11], "Current Stock Mean Age\t" + population.cell(0, 1).text());
    EXPECT_EQ(lines[23], "Turnover, D/Bmean\t" + population.cell(12, 1).text());
    // SSB/R is computed here from the SSB and the recruits.
    EXPECT_NEAR(per_recruit.cell(1, 1).number(), s.ssb / d.N[0], 1e-12);
}

// Zeroing the recruits after the statistics are computed means only the tables see the zero, and
// the per-recruit division throws.
TEST(SummaryTables, WithoutRecruitsIsAComputingError) {
    auto [d, s] = analyse("fixture_c");
    d.N[0] = 0;
    EXPECT_THROW(summary_tables(d, s), ComputeError);
}

// Four classes, the last a plus class, give six rows: the header row, rows 1 to 4 for the classes
// and an upper bound row.
TEST(FullResultsTables, ClassLabelsBoundRowAndTextCopy) {
    const auto [d, s] = analyse("fixture_a");  // plus class, two gears
    const ResultTables tables = full_results_tables(d, s);
    // Eleven tables: the ten shown ones and Class values.
    ASSERT_EQ(tables.size(), 11u);
    const ResultTable& global = table_named(tables, kGlobalDataTable);
    EXPECT_EQ(global.rows(), 6);
    EXPECT_EQ(global.cell(4, 0).text(), "+");
    EXPECT_EQ(global.cell(5, 0).text(), "upper bound");
    EXPECT_EQ(global.cell(5, 1).text(), "1E+012");
    EXPECT_EQ(global.cell(5, 2).text(), "");
    EXPECT_EQ(table_named(tables, kVpaNumberTable).cell(1, 1).text(), "700.00");
    EXPECT_EQ(table_named(tables, kMortalityTable).cell(5, 1).text(), "0.500");  // mean Z
    EXPECT_EQ(table_named(tables, kMortalityTable).columns(), 5);
    EXPECT_EQ(table_named(tables, kCatchNumberTable).cell(5, 1).text(), "700.00");
    const ResultTable& weight = table_named(tables, kCatchWeightTable);
    // The grid writes --- for the Total in the percentage row, while the copy's Percentage line,
    // checked below, writes 100.
    EXPECT_EQ(weight.cell(6, 1).text(), "---");

    const auto lines = copy_lines(tables);
    EXPECT_EQ(lines[0],
              "Class\tLower Age\tMean Age\tLower Length\tMean Length\tLower Weight\tMean "
              "Weight\tMaturity ratio");
    EXPECT_EQ(lines[1].substr(0, 8), "1\t1.000\t");
    // Each class line of Global data ends with a tab after its maturity ratio, here 0; the plus
    // class line does not.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "\t0\t");  // classes end with a tab
    EXPECT_EQ(lines[4].substr(0, 8), "+\t4.000\t");
    EXPECT_NE(lines[4].back(), '\t');
    EXPECT_EQ(lines[5], "upper bound\t1E+012\t---\t100.000\t---\t10000.000\t---");
    EXPECT_EQ(lines[6], "Catch in Numbers");
    EXPECT_EQ(lines[8], "1\t300.00\t200.00\t100.00");
    // Searches the whole copy, so the checks below do not depend on where each table's lines
    // start.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(
        has("Percentage\t100\t" + weight.cell(6, 2).text() + "\t" + weight.cell(6, 3).text()));
    const ResultTable& mortality = table_named(tables, kMortalityTable);
    EXPECT_TRUE(has("Global Fs\t---\t" + mortality.cell(6, 2).text() + "\t" +
                    mortality.cell(6, 3).text() + "\t" + mortality.cell(6, 4).text()));
    EXPECT_TRUE(has("---\tCritical age\tCritical length"));
    // The balance is a single cell holding the statistic itself; its copy line is a sentence with
    // the value in fixed format, two decimals.
    const Cell& balance = table_named(tables, kBalanceTable).cell(0, 0);
    EXPECT_EQ(balance.number(), s.biomass_balance);
    EXPECT_TRUE(
        has("Total Biomass balance (D): " + format_number(s.biomass_balance, fixed_format(15, 2))));
    // The last line of the whole copy comes from Biomass ratios, since Class values adds none.
    EXPECT_EQ(lines.back(),
              "B(max)/D\t" + table_named(tables, kBiomassRatiosTable).cell(3, 1).text());
}

// The tables of the largest data set keep its values once rather than a cell for each of
// their thirty million cells by class and gear, and show them as those of a small one do.
TEST(FullResultsTables, TheLargestDataSetTakesMemoryForItsValuesNotForItsCells) {
    const AssessmentData d = test::largest_after_vpa();
    GlobalStatistics s;
    compute_global_statistics(d, s);
    // The bound below allows for the two copies and 64 MB besides, far less than one stored cell
    // for each of thirty million.
    const double before = test::resident_bytes();
    const ResultTables tables = full_results_tables(d, s);
    // A copy of the raised catch and one of F by gear, 80 MB each, and little else.
    EXPECT_LT(test::resident_bytes() - before, 2 * 80e6 + 64e6);
    // The plus class is row n; the last gear's column is g + 1 in the catch tables (after label
    // and total) but g + 2 in the mortality table (after Z and F).
    const int n = kMaxClasses, g = kMaxGears;
    const ResultTable& numbers = table_named(tables, kCatchNumberTable);
    EXPECT_EQ(numbers.cell(n, 0).text(), "+");
    EXPECT_EQ(numbers.cell(n, g + 1).text(),
              format_number(d.raised_catch.at(n - 1, g - 1), fixed_format(15, 2)));
    EXPECT_EQ(numbers.cell(1, 1).number(), d.class_catch.at(0));
    const ResultTable& weights = table_named(tables, kCatchWeightTable);
    // The weight is the raised catch times the class's mean weight in long double, so equality
    // holds only if the table multiplies in that precision.
    EXPECT_EQ(weights.cell(n, g + 1).number(),
              d.raised_catch.at(n - 1, g - 1) * static_cast<long double>(d.mean_weight.at(n - 1)));
    const ResultTable& mortality = table_named(tables, kMortalityTable);
    EXPECT_EQ(mortality.cell(n, 1).number(), d.Z.at(n - 1));
    EXPECT_EQ(mortality.cell(n, g + 2).number(), d.F_gear.at(n - 1, g - 1));
    // Row n + 1 is the mean row (row 5 with four classes, as in the first test), so Global Fs is
    // row n + 2.
    EXPECT_EQ(mortality.cell(n + 2, 0).text(), "Global Fs");
}

TEST(FullResultsTables, LastClassWeightInTheCopyHasOneDigitLess) {
    // A weight at a limit with seven integer digits: fixed in the grid's class rows
    // (precision 7), scientific in the bound row and in the copy's last class line
    // (precision 6).
    auto [d, s] = analyse("fixture_c");  // no plus class: labels 1..n and n + 1
    // weight_limit[3] is the lower weight of the fourth class (row 4); weight_limit[4] is that of
    // the bound row, labelled 5.
    d.weight_limit[3] = 1234567.0;
    d.weight_limit[4] = 2345678.0;
    const ResultTable global = full_results_tables(d, s).front();
    EXPECT_EQ(global.cell(4, 5).text(), "1234567.000");
    EXPECT_EQ(global.cell(5, 0).text(), "5");
    EXPECT_EQ(global.cell(5, 5).text(), "2.34568E+006");
    const auto lines = global.copy_texts();
    EXPECT_NE(lines[4].find("\t1.23457E+006\t"), std::string::npos);
    EXPECT_EQ(lines[5].substr(0, 2), "5\t");
}

TEST(FullResultsTables, ColumnsKeepTheNumbersOfTheirSeries) {
    const auto [d, s] = analyse("hake");
    const ResultTables tables = full_results_tables(d, s);
    const ResultTable& number = table_named(tables, kVpaNumberTable);
    const ResultTable& weight = table_named(tables, kVpaWeightTable);
    // Columns are found by their keys, not by position.
    const int mean_number = *number.column_of("mean_number");
    const int mean_biomass = *weight.column_of("mean_biomass");
    for (int i = 0; i < d.num_classes; ++i) {
        EXPECT_EQ(number.cell(i + 1, mean_number).number(), number_years(d, i));
        // Compared with ==, so the mean biomass must be the mean number times the mean weight,
        // computed the same way.
        EXPECT_EQ(weight.cell(i + 1, mean_biomass).number(), number_years(d, i) * d.mean_weight[i]);
    }
    const ResultTable& mortality = table_named(tables, kMortalityTable);
    EXPECT_EQ(mortality.cell(3, *mortality.column_of("F_gear_1")).number(), d.F_gear.at(2, 0));
    // The values that only the charts take: the lower limit of each class in the units of
    // the data, and natural mortality; they add nothing to the text copy.
    const ResultTable& values = table_named(tables, kClassValuesTable);
    ASSERT_EQ(values.rows(), d.num_classes + 1);
    EXPECT_TRUE(values.copy_texts().empty());
    const int last = d.num_classes;
    // The lower limit of class k is lo_limit plus k - 1 intervals: lo_limit 10, class_int 5 and
    // four classes give 10 + 3 × 5 = 25 in the last row.
    EXPECT_EQ(values.cell(last, *values.column_of("lower_limit")).number(),
              d.lo_limit + (last - 1) * d.class_int);
    EXPECT_EQ(values.cell(last, *values.column_of("M")).number(), d.M[last - 1]);
}

}  // namespace
}  // namespace qel
