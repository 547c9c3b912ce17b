/*
 * Builds what the graph assistant offers for three kinds of result window: the full results,
 * yield-per-recruit points over the effort factor, and a transition run over the years. Each
 * source gets a prompt, an x-axis kind and a list of chart items. Each item holds a shared pointer
 * to the window's tables plus the column indices it needs, and reads its points only when its
 * series are asked for. Columns are found by key while the source is built, so a missing key
 * throws then. Transition tables are cut into blocks of year rows, and label rows such as "Means"
 * mark a stochastic run.
 */
#include "reports/graph_sources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "analyses/yield_per_recruit.h"
#include "reports/result_reports.h"

namespace qel {

namespace {

// Finds the index of the column keyed `key`. A missing key throws with the key and the table's
// name in the message.
int column(const ResultTable& t, std::string_view key) {
    const std::optional<int> c = t.column_of(key);
    if (!c)
        throw std::out_of_range("no column \"" + std::string(key) + "\" in table \"" + t.name() +
                                "\"");
    return *c;
}

// An item of one line, made from `points` when it is drawn.
ChartItem line_item(const std::string& text, std::function<std::vector<ChartPoint>()> points) {
    // The item text is also the legend title of its one series, so no two lines of a chart share a
    // name. The series is not a bound. `points` runs again each time the series are asked for.
    return {text, [title = text, points = std::move(points)] {
                return std::vector<ChartSeries>{{title, points(), false}};
            }};
}

// Full results --------------------------------------------------------------------

class ClassSeries {
  public:
    // Reads the lower limits from the class values table, skipping heading row 0, so lower limit i
    // comes from row i + 1. The limits are read once and shared by every series made later.
    explicit ClassSeries(std::shared_ptr<const ResultTables> tables) : tables_(std::move(tables)) {
        const ResultTable& values = table_named(*tables_, kClassValuesTable);
        const int lower = column(values, "lower_limit");
        for (int r = 1; r < values.rows(); ++r) x_->push_back(values.cell(r, lower).number());
    }

    // Whether every lower limit is a whole number.
    bool whole() const {
        // For example, limits 1, 2, 3 give true, and 10, 12.5 give false. An empty list gives
        // true, as std::all_of does on an empty range.
        return std::all_of(x_->begin(), x_->end(),
                           [](long double x) { return std::isfinite(x) && x == std::floor(x); });
    }

    // Class i (row i + 1) of column `key` of table `name`, made when it is drawn.
    std::function<std::vector<ChartPoint>()> points(const char* name, std::string_view key) const {
        // The table and column are resolved here, while building, so a bad name or key throws
        // before anything is drawn.
        const ResultTable* t = &table_named(*tables_, name);
        const int c = column(*t, key);
        // The series holds the tables, and so its table, as long as it lives.
        return [tables = tables_, x = x_, t, c] {
            std::vector<ChartPoint> out;
            out.reserve(x->size());
            // Gives one point per lower limit. The x is class i's limit and the y is row i + 1 of
            // the column, because row 0 of the table holds headings.
            for (std::size_t i = 0; i < x->size(); ++i)
                out.push_back({(*x)[i], t->cell(static_cast<int>(i) + 1, c).number()});
            return out;
        };
    }

  private:
    std::shared_ptr<const ResultTables> tables_;
    // The lower limits of the classes, shared by every series.
    std::shared_ptr<std::vector<long double>> x_ = std::make_shared<std::vector<long double>>();
};

// The number of gears of a table whose gear columns are keyed `prefix` and the gear
// number.
int gears_of(const ResultTable& t, const std::string& prefix) {
    // Counts consecutive keys prefix1, prefix2 and so on until one is missing. For example, gear_1
    // and gear_2 present with gear_3 absent gives 2, and a gap stops the count.
    int g = 0;
    while (t.column_of(prefix + std::to_string(g + 1))) ++g;
    return g;
}

// Transition ----------------------------------------------------------------------

// A block of year rows: its first row and the number of rows.
struct Rows {
    int first = 0;
    int count = 0;
};

// The rows of the years that follow row `first - 1`: every row whose year column holds a
// number, up to the first that does not.
Rows year_rows(const ResultTable& t, int first) {
    // Counts rows from `first` while rows remain and column 0 holds a number. A label row or the
    // end of the table ends the block. For example, years 0..5 in rows 1..6 with first = 1 give
    // {1, 6}.
    Rows rows{first, 0};
    while (first + rows.count < t.rows() && t.cell(first + rows.count, 0).has_number())
        ++rows.count;
    return rows;
}

// The rows of the block titled `title` in the year column.
Rows block(const ResultTable& t, std::string_view title) {
    // Searches from row 1 for a non-numeric cell in column 0 whose label equals `title`. The block
    // is the run of year rows just under that label.
    for (int r = 1; r < t.rows(); ++r) {
        const Cell c = t.cell(r, 0);
        if (!c.has_number() && c.label() == title) return year_rows(t, r + 1);
    }
    throw std::out_of_range("no block \"" + std::string(title) + "\" in table \"" + t.name() +
                            "\"");
}

// Appends one (year, value) pair per row of the block, with the year taken from column 0 and the
// value from column `c`.
void add_points(const ResultTable& t, const Rows& rows, int c, std::vector<ChartPoint>& out) {
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        out.push_back({t.cell(r, 0).number(), t.cell(r, c).number()});
}

}  // namespace

// Items follow check-list order. Each catch group and the F group is a total followed by one item
// per gear, so g gears give 8 + (1 + g) + (1 + g) + 4 + (2 + g) = 16 + 3g items.
GraphSource full_results_graph_source(std::shared_ptr<const ResultTables> tables) {
    const ClassSeries s(tables);
    GraphSource source;
    source.prompt = kPlotVsClass;
    // The axis uses whole-number ticks only when every class lower limit is whole. Otherwise it
    // keeps the default of any value.
    if (s.whole()) source.x_values = AxisValues::whole;
    // Captures `source` and `s` by reference. This is sound only because the lambda is used inside
    // this function.
    const auto add = [&](const std::string& text, const char* table, const std::string& key) {
        source.items.push_back(line_item(text, s.points(table, key)));
    };
    add("Lower Age", kGlobalDataTable, "age_limit");
    add("Mean Age", kGlobalDataTable, "mean_age");
    add("Lower Length", kGlobalDataTable, "length_limit");
    add("Mean Length", kGlobalDataTable, "mean_length");
    add("Indiv Lower Weight", kGlobalDataTable, "weight_limit");
    add("Indiv. Mean Weight", kGlobalDataTable, "mean_weight");
    add("Natural Mortality", kClassValuesTable, "M");
    add("Maturity Ratio", kGlobalDataTable, "maturity");
    // The gear count comes from the keys of the catch-in-number table and is reused for the weight
    // and mortality tables. A gear column missing from either of those throws in `column`.
    const int g = gears_of(table_named(*tables, kCatchNumberTable), "gear_");
    add("Total Catch (Nb)", kCatchNumberTable, "total");
    for (int j = 1; j <= g; ++j)
        add("Catch (Nb) per gear " + std::to_string(j), kCatchNumberTable,
            "gear_" + std::to_string(j));
    add("Total Catch (Wt)", kCatchWeightTable, "total");
    for (int j = 1; j <= g; ++j)
        add("Catch (Wt) per gear " + std::to_string(j), kCatchWeightTable,
            "gear_" + std::to_string(j));
    add("VPA-Initial Number", kVpaNumberTable, "initial_number");
    add("VPA-Mean Number", kVpaNumberTable, "mean_number");
    add("VPA-Initial Weight", kVpaWeightTable, "initial_biomass");
    add("VPA-Mean Weight", kVpaWeightTable, "mean_biomass");
    add("Z", kMortalityTable, "Z");
    add("Total F", kMortalityTable, "F");
    for (int j = 1; j <= g; ++j)
        add("F of gear " + std::to_string(j), kMortalityTable, "F_gear_" + std::to_string(j));
    return source;
}

GraphSource ypr_points_graph_source(std::shared_ptr<const ResultTables> tables) {
    GraphSource source;
    source.prompt = kPlotVsEffortFactor;
    // Searches by name, so an absent points table leaves a source with the refusal and no items
    // instead of failing.
    const auto points = std::find_if(tables->begin(), tables->end(), [](const ResultTable& t) {
        return t.name() == kYprPointsTable;
    });
    if (points == tables->end()) {
        source.refusal = kIndependentGears;
        return source;
    }
    const ResultTable& t = *points;
    std::vector<std::string> names = {"Y/R", "B/R", "SSB/R"};
    std::vector<std::string> keys = {kYieldKey, kBiomassKey, kSsbKey};
    // Adds gear yield columns while yield_gear_key(j) names a column, starting from j = 0. The
    // item text numbers the gears from 1.
    for (int j = 0; t.column_of(yield_gear_key(j)); ++j) {
        names.push_back("Y/R for gear " + std::to_string(j + 1));
        keys.push_back(yield_gear_key(j));
    }
    const int factor = column(t, kFactorKey);
    for (std::size_t q = 0; q < names.size(); ++q) {
        const int c = column(t, keys[q]);
        // Each line keeps `tables` alive, which keeps `t` valid. The x is the effort factor and
        // the y is column `c`, from row 1 past the headings.
        source.items.push_back(line_item(names[q], [tables, t = &t, factor, c] {
            std::vector<ChartPoint> line;
            for (int r = 1; r < t->rows(); ++r)
                line.push_back({t->cell(r, factor).number(), t->cell(r, c).number()});
            return line;
        }));
    }
    return source;
}

GraphSource transition_graph_source(std::shared_ptr<const ResultTable> table) {
    const ResultTable& t = *table;
    // The gear count is read from the yield_gear_1, yield_gear_2, ... keys of the transition table
    // itself.
    const int g = gears_of(t, "yield_gear_");
    std::vector<std::string> names = {"Y/R", "B/R", "SSB/R"};
    std::vector<int> columns = {column(t, "yield"), column(t, "biomass"), column(t, "ssb")};
    for (int j = 1; j <= g; ++j) {
        names.push_back("Y/R for gear " + std::to_string(j));
        columns.push_back(column(t, "yield_gear_" + std::to_string(j)));
    }
    GraphSource source;
    source.prompt = kPlotVsTime;
    source.x_values = AxisValues::whole;
    const Rows start{1, 1};  // year 0
    bool stochastic = false;
    // A run counts as stochastic when any label row in column 0 reads "Means". The loop stops at
    // the first one found.
    for (int r = 1; r < t.rows() && !stochastic; ++r)
        stochastic = !t.cell(r, 0).has_number() && t.cell(r, 0).label() == "Means";
    if (!stochastic) {
        // All the numeric rows from row 1 are used, so a run of Y years gives Y + 1 points. For
        // example, 5 years give 6 points.
        const Rows years = year_rows(t, 1);  // year 0 and the years of the run
        for (std::size_t q = 0; q < names.size(); ++q)
            source.items.push_back(line_item(names[q], [table, years, c = columns[q]] {
                std::vector<ChartPoint> points;
                add_points(*table, years, c, points);
                return points;
            }));
        return source;
    }
    // Both limit blocks are located once and copied into every stochastic item. A missing block
    // throws while the source is built.
    const Rows lower = block(t, "Lower 95%"), upper = block(t, "Upper 95%");
    const auto add = [&](const std::string& text, const std::vector<Rows>& line, int c) {
        // Series 0 is the named line, and series 1 and 2 are the limits flagged as bounds. The
        // limits keep their fixed titles, so the legend shows them under those names in every
        // item.
        source.items.push_back({text, [table, title = text, line, lower, upper, c] {
                                    std::vector<ChartSeries> series = {{title, {}, false},
                                                                       {"Lower 95%", {}, true},
                                                                       {"Upper 95%", {}, true}};
                                    for (const Rows& rows : line)
                                        add_points(*table, rows, c, series[0].points);
                                    add_points(*table, lower, c, series[1].points);
                                    add_points(*table, upper, c, series[2].points);
                                    return series;
                                }});
    };
    // The means start from the state of year 0; the modes and the limits at year 1.
    const Rows means = block(t, "Means"), modes = block(t, "Modes");
    // Builds all mean items first, then all mode items, for 2 × (3 + g) items in all. A mean line
    // of Y = 4 years gets the year 0 row plus 4 block rows, which is 5 points, while a mode line
    // gets 4.
    for (std::size_t q = 0; q < names.size(); ++q)
        add("Mean " + names[q], {start, means}, columns[q]);
    for (std::size_t q = 0; q < names.size(); ++q) add("Mode " + names[q], {modes}, columns[q]);
    return source;
}

}  // namespace qel
