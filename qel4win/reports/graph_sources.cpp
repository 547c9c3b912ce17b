#include "reports/graph_sources.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "analyses/yield_per_recruit.h"
#include "reports/result_reports.h"

namespace qel {

namespace {

int column(const ResultTable& t, std::string_view key) {
    const std::optional<int> c = t.column_of(key);
    if (!c)
        throw std::out_of_range("no column \"" + std::string(key) + "\" in table \"" + t.name() +
                                "\"");
    return *c;
}

// A line of one series.
ChartItem line_item(const std::string& text, std::vector<ChartPoint> points) {
    return {text, {{legend_title(text), std::move(points), false}}};
}

// Full results --------------------------------------------------------------------

class ClassSeries {
  public:
    explicit ClassSeries(const ResultTables& tables) : tables_(tables) {
        const ResultTable& values = table_named(tables, kClassValuesTable);
        const int lower = column(values, "lower_limit");
        for (int r = 1; r < values.rows(); ++r) x_.push_back(values.cell(r, lower).number());
    }

    // Class i (row i + 1) of column `key` of table `name`, times column `times` of the
    // same row of `times_table` when given.
    std::vector<ChartPoint> points(const char* name, std::string_view key,
                                   const char* times_table = nullptr,
                                   std::string_view times = {}) const {
        const ResultTable& t = table_named(tables_, name);
        const int c = column(t, key);
        const ResultTable* factor_table =
            times_table ? &table_named(tables_, times_table) : nullptr;
        const int f = factor_table ? column(*factor_table, times) : 0;
        std::vector<ChartPoint> out;
        for (std::size_t i = 0; i < x_.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            long double y = t.cell(row, c).number();
            if (factor_table) y *= factor_table->cell(row, f).number();
            out.push_back({x_[i], y});
        }
        return out;
    }

  private:
    const ResultTables& tables_;
    std::vector<long double> x_;
};

// The number of gears of a table whose gear columns are keyed `prefix` and the gear
// number.
int gears_of(const ResultTable& t, const std::string& prefix) {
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
    Rows rows{first, 0};
    while (first + rows.count < t.rows() && t.cell(first + rows.count, 0).has_number())
        ++rows.count;
    return rows;
}

// The rows of the block titled `title` in the year column.
Rows block(const ResultTable& t, std::string_view title) {
    for (int r = 1; r < t.rows(); ++r) {
        const Cell& c = t.cell(r, 0);
        if (!c.has_number() && c.label() == title) return year_rows(t, r + 1);
    }
    throw std::out_of_range("no block \"" + std::string(title) + "\" in table \"" + t.name() +
                            "\"");
}

void add_points(const ResultTable& t, const Rows& rows, int c, std::vector<ChartPoint>& out) {
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        out.push_back({t.cell(r, 0).number(), t.cell(r, c).number()});
}

}  // namespace

GraphSource full_results_graph_source(const ResultTables& tables) {
    const ClassSeries s(tables);
    GraphSource source;
    source.prompt = kPlotVsClass;
    auto& items = source.items;
    const auto add = [&](const std::string& text, std::vector<ChartPoint> points) {
        items.push_back(line_item(text, std::move(points)));
    };
    add("Lower Age", s.points(kGlobalDataTable, "age_limit"));
    add("Mean Age", s.points(kGlobalDataTable, "mean_age"));
    add("Lower Length", s.points(kGlobalDataTable, "length_limit"));
    add("Mean Length", s.points(kGlobalDataTable, "mean_length"));
    add("Indiv Lower Weight", s.points(kGlobalDataTable, "weight_limit"));
    add("Indiv. Mean Weight", s.points(kGlobalDataTable, "mean_weight"));
    add("Natural Mortality", s.points(kClassValuesTable, "M"));
    add("Maturity Ratio", s.points(kGlobalDataTable, "maturity"));
    const int g = gears_of(table_named(tables, kCatchNumberTable), "gear_");
    add("Total Catch (Nb)", s.points(kCatchNumberTable, "total"));
    for (int j = 1; j <= g; ++j)
        add("Catch (Nb) per gear " + std::to_string(j),
            s.points(kCatchNumberTable, "gear_" + std::to_string(j)));
    add("Total Catch (Wt)", s.points(kCatchWeightTable, "total"));
    for (int j = 1; j <= g; ++j)
        add("Catch (Wt) per gear " + std::to_string(j),
            s.points(kCatchWeightTable, "gear_" + std::to_string(j)));
    add("VPA-Initial Number", s.points(kVpaNumberTable, "initial_number"));
    add("VPA-Mean Number", s.points(kVpaNumberTable, "mean_number"));
    add("VPA-Initial Weight", s.points(kVpaWeightTable, "initial_biomass"));
    add("VPA-Mean Weight", s.points(kVpaWeightTable, "mean_biomass"));
    add("Z", s.points(kMortalityTable, "Z"));
    add("Total F", s.points(kMortalityTable, "F"));
    for (int j = 1; j <= g; ++j)
        add("F of gear " + std::to_string(j),
            s.points(kMortalityTable, "F_gear_" + std::to_string(j)));
    return source;
}

GraphSource ypr_points_graph_source(const ResultTables& tables) {
    GraphSource source;
    source.prompt = kPlotVsEffortFactor;
    const auto points = std::find_if(tables.begin(), tables.end(), [](const ResultTable& t) {
        return t.name() == kYprPointsTable;
    });
    if (points == tables.end()) {
        source.refusal = kIndependentGears;
        return source;
    }
    const ResultTable& t = *points;
    std::vector<std::string> names = {"Y/R", "B/R", "SSB/R"};
    std::vector<std::string> keys = {kYieldKey, kBiomassKey, kSsbKey};
    for (int j = 0; t.column_of(yield_gear_key(j)); ++j) {
        names.push_back("Y/R for gear " + std::to_string(j + 1));
        keys.push_back(yield_gear_key(j));
    }
    const int factor = column(t, kFactorKey);
    for (std::size_t q = 0; q < names.size(); ++q) {
        const int c = column(t, keys[q]);
        std::vector<ChartPoint> line;
        for (int r = 1; r < t.rows(); ++r)
            line.push_back({t.cell(r, factor).number(), t.cell(r, c).number()});
        source.items.push_back(line_item(names[q], std::move(line)));
    }
    return source;
}

GraphSource transition_graph_source(const ResultTable& t) {
    const int g = gears_of(t, "yield_gear_");
    std::vector<std::string> names = {"Y/R", "B/R", "SSB/R"};
    std::vector<int> columns = {column(t, "yield"), column(t, "biomass"), column(t, "ssb")};
    for (int j = 1; j <= g; ++j) {
        names.push_back("Y/R for gear " + std::to_string(j));
        columns.push_back(column(t, "yield_gear_" + std::to_string(j)));
    }
    GraphSource source;
    source.prompt = kPlotVsTime;
    const Rows start{1, 1};  // year 0
    bool stochastic = false;
    for (int r = 1; r < t.rows() && !stochastic; ++r)
        stochastic = !t.cell(r, 0).has_number() && t.cell(r, 0).label() == "Means";
    if (!stochastic) {
        const Rows years = year_rows(t, 1);  // year 0 and the years of the run
        for (std::size_t q = 0; q < names.size(); ++q) {
            std::vector<ChartPoint> points;
            add_points(t, years, columns[q], points);
            source.items.push_back(line_item(names[q], std::move(points)));
        }
        return source;
    }
    const Rows lower = block(t, "Lower 95%"), upper = block(t, "Upper 95%");
    const auto add = [&](const std::string& text, const std::vector<Rows>& line, int c) {
        ChartItem item{text, {{legend_title(text), {}, false}}};
        for (const Rows& rows : line) add_points(t, rows, c, item.series[0].points);
        item.series.push_back({"Lower 95%", {}, true});
        add_points(t, lower, c, item.series[1].points);
        item.series.push_back({"Upper 95%", {}, true});
        add_points(t, upper, c, item.series[2].points);
        source.items.push_back(std::move(item));
    };
    // The means start from the state of year 0; the modes and the limits at year 1.
    const Rows means = block(t, "Means"), modes = block(t, "Modes");
    for (std::size_t q = 0; q < names.size(); ++q)
        add("Mean " + names[q], {start, means}, columns[q]);
    for (std::size_t q = 0; q < names.size(); ++q) add("Mode " + names[q], {modes}, columns[q]);
    return source;
}

}  // namespace qel
