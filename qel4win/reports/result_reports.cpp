/*
 * Builds the result tables of the summary and full results windows from an assessment data set and
 * its global statistics. Tables get keyed columns through set_keys, and those keys are what the
 * graph sources look up. Where the copied text differs from the grid, for example "---" in an
 * empty corner, a row is given once with set_row and once with add_copy_line. The class rows of
 * the catch and mortality tables are computed cells that read a ClassGearRows snapshot shared by
 * those three tables. So they show the data as it was when full_results_tables ran, not as it is
 * later.
 */
#include "reports/result_reports.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "vpa/qmath.h"

namespace qel {

namespace {

// Text shown where a row has no value for a column.
const char* const kNoValue = "---";

// Wraps a value in a Cell with a fixed format of the given precision and decimals.
Cell fixed(long double v, int precision, int decimals) {
    return Cell(v, fixed_format(precision, decimals));
}

std::string gear_text(const std::string& prefix, int gear) {
    return prefix + std::to_string(gear);
}

// Keys of the first columns of a table, then `gear_prefix` and the gear number for each
// gear.
void set_keys(ResultTable& t, std::initializer_list<const char*> keys, const char* gear_prefix = "",
              int gears = 0) {
    // Key columns are numbered from 0, and gear keys continue after them. For example, {"class",
    // "total"} with "gear_" and 2 gears gives class, total, gear_1, gear_2.
    int c = 0;
    for (const char* key : keys) t.set_column_key(c++, key);
    for (int j = 1; j <= gears; ++j) t.set_column_key(c++, gear_text(gear_prefix, j));
}

// `cells`, then the total and the value of each gear (times `scale`) in fixed(p, d).
CellRow with_gears(CellRow cells, long double total, const Vector& gears, int num_gears,
                   int precision, int decimals, long double scale = 1) {
    // Appends the total, then one cell per gear. `scale` multiplies only the gear values, not the
    // total.
    cells.push_back(fixed(total, precision, decimals));
    for (int j = 0; j < num_gears; ++j)
        cells.push_back(fixed(gears.at(j) * scale, precision, decimals));
    return cells;
}

// `headings`, then `gear` followed by the number of each gear.
CellRow gear_headings(CellRow headings, const std::string& gear, int num_gears) {
    for (int j = 1; j <= num_gears; ++j) headings.emplace_back(gear_text(gear, j));
    return headings;
}

// Summary ---------------------------------------------------------------------

ResultTable summary_catch(const AssessmentData& d, const GlobalStatistics& s) {
    const int g = d.num_gears;
    const long double D = s.biomass_balance;
    const long double B = s.mean_biomass;
    // Has a heading row plus the seven rows below, and label, total and one column per gear.
    ResultTable t(kSummaryCatchTable, 8, g + 2);
    // The copy names the empty corner "---" and marks the two shares as percentages.
    t.set_row(0, gear_headings({"", "Total"}, "Gear ", g));
    t.add_copy_line(gear_headings({kNoValue, "Total"}, "Gear ", g));
    struct Row {
        const char* label;
        const char* copy_label;
        long double total;
        Vector gears;
        int precision, decimals;
    };
    // Holds each gear's catch weight as a percentage of the biomass balance D and of the mean
    // biomass B, to go with the total shares in the rows below.
    Vector of_D(g), of_B(g);
    for (int j = 0; j < g; ++j) {
        of_D[j] = static_cast<double>(qdiv(100 * s.catch_weight_gear[j], D));
        of_B[j] = static_cast<double>(qdiv(100 * s.catch_weight_gear[j], B));
    }
    const Row rows[] = {
        {"Catch mean age", "Catch mean age", s.catch_mean_age, s.catch_mean_age_gear, 8, 3},
        {"Catch mean length", "Catch mean length", s.catch_mean_length, s.catch_mean_length_gear, 8,
         3},
        {"Mean F", "Mean F", s.mean_F, s.mean_F_gear, 8, 3},
        {"Global F", "Global F", s.global_F, s.global_F_gear, 8, 3},
        {"Total catch", "Total catch", s.catch_weight, s.catch_weight_gear, 15, 2},
        {"Catch/D", "Catch/D%", qdiv(100 * s.catch_weight, D), of_D, 6, 2},
        {"Catch/B", "Catch/B%", qdiv(100 * s.catch_weight, B), of_B, 6, 2},
    };
    // Data rows start at 1, under the heading. Each one is given to the grid and again as a copy
    // line whose label may differ.
    int r = 1;
    for (const Row& row : rows) {
        t.set_row(r++,
                  with_gears({row.label}, row.total, row.gears, g, row.precision, row.decimals));
        t.add_copy_line(
            with_gears({row.copy_label}, row.total, row.gears, g, row.precision, row.decimals));
    }
    return t;
}

ResultTable summary_per_recruit(const AssessmentData& d, const GlobalStatistics& s) {
    const int g = d.num_gears;
    ResultTable t(kSummaryPerRecruitTable, 2, g + 3, 1, 0);
    CellRow names = {"B/R", "SSB/R", "Y/R"};
    // SSB/R is the spawning stock biomass divided by the recruits N[0].
    CellRow values = {fixed(s.biomass_per_recruit, 15, 3), fixed(qdiv(s.ssb, d.N.at(0)), 15, 3),
                      fixed(s.yield_per_recruit, 15, 3)};
    for (int j = 0; j < g; ++j) {
        names.emplace_back(gear_text("Y/R Gear ", j + 1));
        values.push_back(fixed(s.yield_per_recruit_gear[j], 15, 3));
    }
    t.add_copy_line({});  // an empty line after the catch table
    t.put_row(0, names);
    t.put_row(1, values);
    return t;
}

ResultTable summary_population(const AssessmentData& d, const GlobalStatistics& s) {
    // Has thirteen label-and-value rows and no heading.
    ResultTable t(kSummaryPopulationTable, 13, 2, 0, 0);
    const std::pair<const char*, Cell> rows[] = {
        {"Current Stock Mean Age", fixed(s.stock_mean_age(), 6, 3)},
        {"Current Stock Critical Age", fixed(s.critical_age, 6, 3)},
        {"Virgin Stock Critical Age", fixed(s.virgin_critical_age, 6, 3)},
        {"Current Stock Mean Length", fixed(s.stock_mean_length(), 6, 3)},
        {"Current Stock Critical Length", fixed(s.critical_length, 6, 3)},
        {"Virgin Stock Critical Length", fixed(s.virgin_critical_length, 6, 3)},
        {"Number of recruits, R", fixed(d.N.at(0), 15, 2)},
        {"Mean Biomass, Bmean", fixed(s.mean_biomass, 15, 2)},
        {"Spawning Stock Biomass, SSB", fixed(s.ssb, 15, 2)},
        {"Biomass Balance, D", fixed(s.biomass_balance, 15, 2)},
        {"Natural death/D", fixed(s.natural_pct_D, 6, 2)},
        {"Bmax/Bmean", fixed(s.bmax_pct_B, 6, 2)},
        {"Turnover, D/Bmean", fixed(s.turnover_pct_B, 6, 2)},
    };
    int r = 0;
    for (const auto& [label, value] : rows) t.put_row(r++, {label, value});
    return t;
}

// Full results ----------------------------------------------------------------

ResultTable global_data(const AssessmentData& d) {
    const int n = d.num_classes;
    // Has n + 2 rows: the heading, one row per class and a closing row of limits.
    ResultTable t(kGlobalDataTable, n + 2, 8);
    set_keys(t, {"class", "age_limit", "mean_age", "length_limit", "mean_length", "weight_limit",
                 "mean_weight", "maturity"});
    t.put_row(0, {"Class", "Lower Age", "Mean Age", "Lower Length", "Mean Length", "Lower Weight",
                  "Mean Weight", "Maturity ratio"});
    for (int i = 0; i < n; ++i) {
        CellRow row = {class_label(d, i),
                       fixed(d.age_limit.at(i), 6, 3),
                       fixed(d.mean_age.at(i), 6, 3),
                       fixed(d.length_limit.at(i), 6, 3),
                       fixed(d.mean_length.at(i), 6, 3),
                       fixed(d.weight_limit.at(i), 7, 3),
                       fixed(d.mean_weight.at(i), 7, 3),
                       Cell(d.maturity.at(i), general_format(7, 3))};
        CellRow copy = row;
        if (i == n - 1)
            // The last class line has the weight at its limit with one digit less and no
            // tab at its end.
            copy[5] = fixed(d.weight_limit.at(i), 6, 3);
        else
            copy.emplace_back();
        t.set_row(i + 1, std::move(row));
        t.add_copy_line(std::move(copy));
    }
    // The closing row gives the limits after the last class, at index n, so these vectors hold n +
    // 1 entries. It is labelled "upper bound" when there is a plus class, otherwise n + 1.
    const std::string bound = d.has_plus_class() ? "upper bound" : std::to_string(n + 1);
    const Cell age = fixed(d.age_limit.at(n), 6, 3);
    const Cell length = fixed(d.length_limit.at(n), 6, 3);
    const Cell weight = fixed(d.weight_limit.at(n), 6, 3);
    t.set_row(n + 1, {bound, age, "", length, "", weight});
    // In the copy, the mean and maturity columns of the closing row read "---".
    t.add_copy_line({bound, age, kNoValue, length, kNoValue, weight, kNoValue});
    return t;
}

// What the rows of classes of the tables of a column per gear show, as it was when the
// tables were made: those rows make their cells when they are asked for, from here.
struct ClassGearRows {
    // Copies each vector and matrix so that later changes to `d` do not reach the tables built
    // from this snapshot.
    explicit ClassGearRows(const AssessmentData& d)
        : class_catch(d.class_catch),
          mean_weight(d.mean_weight),
          Z(d.Z),
          F(d.F),
          raised_catch(d.raised_catch),
          F_gear(d.F_gear) {
        // The class labels are made now, so they also reflect the data at build time.
        for (int i = 0; i < d.num_classes; ++i) labels.push_back(class_label(d, i));
    }

    std::vector<std::string> labels;
    Vector class_catch, mean_weight, Z, F;
    Matrix raised_catch, F_gear;
};

using SharedClassGearRows = std::shared_ptr<const ClassGearRows>;

// A catch table with its heading, the copy's title and a row per class: the catch in
// number of the class and of each gear, times the class's mean weight for the catch in
// weight; its `rows` leave room for the rows below the classes.
ResultTable catch_by_class(const AssessmentData& d, const SharedClassGearRows& values,
                           const char* name, int rows, const char* copy_title, bool in_weight) {
    const int n = d.num_classes;
    const int g = d.num_gears;
    ResultTable t(name, rows, g + 2);
    set_keys(t, {"class", "total"}, "gear_", g);
    t.add_copy_line({copy_title});
    t.put_row(0, gear_headings({"Class", "Total catch"}, "Catch of gear ", g));
    // Row r shows class r - 1. Column 0 is the label, column 1 the class catch, and column 2 and
    // after are gear column - 2. Values are multiplied by the mean weight in weight tables and by
    // 1 otherwise. Capturing `values` keeps the snapshot alive with the table.
    t.put_computed_rows(1, n, [values, in_weight](int row, int column) -> Cell {
        const int i = row - 1;
        if (column == 0) return values->labels.at(static_cast<std::size_t>(i));
        const long double w = in_weight ? values->mean_weight.at(i) : 1;
        if (column == 1) return fixed(values->class_catch.at(i) * w, 15, 2);
        return fixed(values->raised_catch.at(i, column - 2) * w, 15, 2);
    });
    return t;
}

ResultTable catch_number(const AssessmentData& d, const GlobalStatistics& s,
                         const SharedClassGearRows& values) {
    const int n = d.num_classes;
    const int g = d.num_gears;
    // Has n + 4 rows: the heading, n classes, Total, Mean Age and Mean Length.
    ResultTable t = catch_by_class(d, values, kCatchNumberTable, n + 4, "Catch in Numbers", false);
    t.put_row(n + 1, with_gears({"Total"}, s.catch_number, s.catch_number_gear, g, 15, 2));
    t.put_row(n + 2, with_gears({"Mean Age"}, s.catch_mean_age, s.catch_mean_age_gear, g, 6, 3));
    t.put_row(n + 3,
              with_gears({"Mean Length"}, s.catch_mean_length, s.catch_mean_length_gear, g, 6, 3));
    return t;
}

ResultTable catch_weight(const AssessmentData& d, const GlobalStatistics& s,
                         const SharedClassGearRows& values) {
    const int n = d.num_classes;
    const int g = d.num_gears;
    // Has n + 3 rows: the heading, n classes, Total and Percentage.
    ResultTable t = catch_by_class(d, values, kCatchWeightTable, n + 3, "Catch in Weight", true);
    t.put_row(n + 1, with_gears({"Total"}, s.catch_weight, s.catch_weight_gear, g, 15, 2));
    // The grid has no total share; the copy gives it as 100.
    CellRow grid = {"Percentage", kNoValue};
    CellRow copy = {"Percentage", "100"};
    for (int j = 0; j < g; ++j) {
        // Holds each gear's share of the total catch weight, in percent.
        const Cell pct = fixed(qdiv(100 * s.catch_weight_gear[j], s.catch_weight), 6, 2);
        grid.push_back(pct);
        copy.push_back(pct);
    }
    t.set_row(n + 2, std::move(grid));
    t.add_copy_line(std::move(copy));
    return t;
}

ResultTable vpa_number(const AssessmentData& d, const GlobalStatistics& s) {
    const int n = d.num_classes;
    // Has n + 4 rows: the heading, n classes, Total, Stock Mean Age and Stock Mean Length. The
    // initial number column has no total.
    ResultTable t(kVpaNumberTable, n + 4, 3);
    set_keys(t, {"class", "initial_number", "mean_number"});
    t.add_copy_line({"VPA Results--Numbers"});
    t.put_row(0, {"Class", "Initial number", "Mean number"});
    for (int i = 0; i < n; ++i)
        t.put_row(i + 1,
                  {class_label(d, i), fixed(d.N.at(i), 15, 2), fixed(number_years(d, i), 15, 2)});
    t.put_row(n + 1, {"Total", kNoValue, fixed(s.mean_number_total, 15, 2)});
    t.put_row(n + 2, {"Stock Mean Age", kNoValue, fixed(s.stock_mean_age(), 6, 3)});
    t.put_row(n + 3, {"Stock Mean Length", kNoValue, fixed(s.stock_mean_length(), 6, 3)});
    return t;
}

ResultTable vpa_weight(const AssessmentData& d, const GlobalStatistics& s) {
    const int n = d.num_classes;
    ResultTable t(kVpaWeightTable, n + 3, 3);
    set_keys(t, {"class", "initial_biomass", "mean_biomass"});
    t.add_copy_line({"VPA Results--Weight"});
    t.put_row(0, {"Class", "Initial Weight", "Mean Weight"});
    for (int i = 0; i < n; ++i)
        t.put_row(i + 1, {class_label(d, i),
                          fixed(static_cast<long double>(d.N.at(i)) * d.weight_limit.at(i), 15, 2),
                          fixed(number_years(d, i) * d.mean_weight.at(i), 15, 2)});
    t.put_row(n + 1, {"Total", kNoValue, fixed(s.mean_biomass, 15, 2)});
    t.put_row(n + 2, {"SSB", kNoValue, fixed(s.ssb, 15, 2)});
    return t;
}

ResultTable mortality(const AssessmentData& d, const GlobalStatistics& s,
                      const SharedClassGearRows& values) {
    const int n = d.num_classes;
    const int g = d.num_gears;
    // Has g + 3 columns: the class, Z, total F and one F per gear.
    ResultTable t(kMortalityTable, n + 3, g + 3);
    set_keys(t, {"class", "Z", "F"}, "F_gear_", g);
    t.add_copy_line({"VPA Results--Mortalities"});
    t.put_row(0, gear_headings({"Class", "Z", "Total F"}, "F of gear ", g));
    t.put_computed_rows(1, n, [values](int row, int column) -> Cell {
        const int i = row - 1;
        switch (column) {
            case 0:
                return values->labels.at(static_cast<std::size_t>(i));
            case 1:
                return fixed(values->Z.at(i), 6, 3);
            case 2:
                return fixed(values->F.at(i), 6, 3);
            default:
                // Gear columns start at 3, so gear j + 1 sits in column j + 3.
                return fixed(values->F_gear.at(i, column - 3), 6, 3);
        }
    });
    // Mean Z goes in the Z column, ahead of the mean F total and the gear means that with_gears
    // appends.
    t.put_row(n + 1, with_gears({"Mean Mort. rates", fixed(s.mean_Z, 6, 3)}, s.mean_F,
                                s.mean_F_gear, g, 6, 3));
    t.put_row(n + 2, with_gears({"Global Fs", kNoValue}, s.global_F, s.global_F_gear, g, 6, 3));
    return t;
}

ResultTable critical(const GlobalStatistics& s) {
    ResultTable t(kCriticalTable, 3, 3);
    t.set_row(0, {"", "Critical age", "Critical length"});
    t.add_copy_line({kNoValue, "Critical age", "Critical length"});
    t.put_row(1, {"Current stock", fixed(s.critical_age, 6, 3), fixed(s.critical_length, 6, 3)});
    t.put_row(2, {"Virgin stock", fixed(s.virgin_critical_age, 6, 3),
                  fixed(s.virgin_critical_length, 6, 3)});
    return t;
}

ResultTable balance(const GlobalStatistics& s) {
    ResultTable t(kBalanceTable, 1, 1, 0, 0);
    // One cell holds both the label and the value of D.
    t.put_row(0, {Cell("Total Biomass balance (D): ", s.biomass_balance, fixed_format(15, 2))});
    return t;
}

ResultTable biomass_equation(const GlobalStatistics& s) {
    ResultTable t(kBiomassEquationTable, 5, 3);
    t.set_row(0, {"", "Biomass", "Percentage"});
    t.add_copy_line({kNoValue, "Biomass", "Percentage"});
    const std::tuple<const char*, long double, long double> rows[] = {
        {"Recruitment", s.recruitment_biomass, s.recruitment_pct_D},
        {"Growth", s.growth_biomass, s.growth_pct_D},
        {"Natural death", s.natural_deaths, s.natural_pct_D},
        {"Fishing", s.fishing_deaths, s.fishing_pct_D},
    };
    int r = 1;
    for (const auto& [label, biomass, pct] : rows)
        t.put_row(r++, {label, fixed(biomass, 15, 2), fixed(pct, 6, 2)});
    return t;
}

ResultTable biomass_ratios(const GlobalStatistics& s) {
    ResultTable t(kBiomassRatiosTable, 5, 2, 0, 1);  // the last row stays empty
    const std::pair<const char*, long double> rows[] = {
        {"R/B(mean)", s.recruitment_pct_B},
        {"D/B(mean)", s.turnover_pct_B},
        {"B(max)/B(mean)", s.bmax_pct_B},
        {"B(max)/D", s.bmax_pct_D},
    };
    int r = 0;
    for (const auto& [label, value] : rows) t.put_row(r++, {label, fixed(value, 6, 2)});
    return t;
}

ResultTable class_values(const AssessmentData& d) {
    const int n = d.num_classes;
    // The lower limit of class i is lo_limit + i × class_int. For example, 1 + 3 × 1 gives 4 for
    // class 3. The graph assistant plots the full results against this column.
    ResultTable t(kClassValuesTable, n + 1, 3);
    set_keys(t, {"class", "lower_limit", "M"});
    t.set_row(0, {"Class", "Lower limit", "M"});
    for (int i = 0; i < n; ++i)
        t.set_row(i + 1,
                  {class_label(d, i), Cell(d.lo_limit + i * d.class_int, general_format(15, 0)),
                   Cell(d.M.at(i), general_format(15, 0))});
    return t;
}

}  // namespace

// Returns the catch, per-recruit and population tables, in that order.
ResultTables summary_tables(const AssessmentData& d, const GlobalStatistics& s) {
    ResultTables tables;
    tables.push_back(summary_catch(d, s));
    tables.push_back(summary_per_recruit(d, s));
    tables.push_back(summary_population(d, s));
    return tables;
}

ResultTables full_results_tables(const AssessmentData& d, const GlobalStatistics& s) {
    // The snapshot is made once and shared by the catch-in-number, catch-in-weight and mortality
    // tables.
    const auto values = std::make_shared<const ClassGearRows>(d);
    ResultTables tables;
    tables.push_back(global_data(d));
    tables.push_back(catch_number(d, s, values));
    tables.push_back(catch_weight(d, s, values));
    tables.push_back(vpa_number(d, s));
    tables.push_back(vpa_weight(d, s));
    tables.push_back(mortality(d, s, values));
    tables.push_back(critical(s));
    tables.push_back(balance(s));
    tables.push_back(biomass_equation(s));
    tables.push_back(biomass_ratios(s));
    tables.push_back(class_values(d));
    return tables;
}

}  // namespace qel
