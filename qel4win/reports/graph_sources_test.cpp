/*
 * Checks the three graph sources against the analyses that fill their tables. For each kind of
 * window, it checks the item texts and their order, the count and bound flags of each item's
 * series, and that each point equals the data-set or result value it came from. Tables are built
 * from fixtures after a VPA run and wrapped in shared pointers before the sources see them. Points
 * are read only by calling series() on items. One test changes the data set after its tables are
 * made to show the source reads only the tables, and another varies the gear count to check legend
 * titles stay unique.
 */
#include "reports/graph_sources.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analyses/stock_recruitment_assistants.h"
#include "analyses/transition.h"
#include "analyses/yield_per_recruit.h"
#include "reports/result_reports.h"
#include "testing/analysis_support.h"
#include "vpa/global_statistics.h"

namespace qel {
namespace {

// Gives the item texts in check-list order.
std::vector<std::string> texts(const GraphSource& s) {
    std::vector<std::string> out;
    for (const ChartItem& item : s.items) out.push_back(item.text);
    return out;
}

// Gives the y values of a series in point order.
std::vector<long double> ys(const ChartSeries& s) {
    std::vector<long double> out;
    for (const ChartPoint& p : s.points) out.push_back(p.y);
    return out;
}

// Computes the global statistics, builds the full results tables from them and returns the source
// made from those tables.
GraphSource full_results_of(const AssessmentData& d) {
    GlobalStatistics s;
    compute_global_statistics(d, s);
    return full_results_graph_source(
        std::make_shared<const ResultTables>(full_results_tables(d, s)));
}

TEST(FullResultsGraphSource, ItemsInTheirOrderWithTheValuesOfEachClass) {
    const AssessmentData d = test::after_vpa("hake");  // size classes, plus class, one gear
    const GraphSource source = full_results_of(d);
    EXPECT_EQ(source.prompt, kPlotVsClass);
    EXPECT_TRUE(source.refusal.empty());
    const std::vector<std::string> expected = {"Lower Age",
                                               "Mean Age",
                                               "Lower Length",
                                               "Mean Length",
                                               "Indiv Lower Weight",
                                               "Indiv. Mean Weight",
                                               "Natural Mortality",
                                               "Maturity Ratio",
                                               "Total Catch (Nb)",
                                               "Catch (Nb) per gear 1",
                                               "Total Catch (Wt)",
                                               "Catch (Wt) per gear 1",
                                               "VPA-Initial Number",
                                               "VPA-Mean Number",
                                               "VPA-Initial Weight",
                                               "VPA-Mean Weight",
                                               "Z",
                                               "Total F",
                                               "F of gear 1"};
    EXPECT_EQ(texts(source), expected);
    // The legend names each line by the whole text of its item.
    EXPECT_EQ(source.items[9].series().at(0).title, "Catch (Nb) per gear 1");
    EXPECT_EQ(source.items[18].series().at(0).title, "F of gear 1");

    const int n = d.num_classes;
    // Asserts that the item has one unbounded series with one point per class, and returns its y
    // values.
    const auto column = [&](std::size_t item) {
        const std::vector<ChartSeries> s = source.items.at(item).series();
        EXPECT_EQ(s.size(), 1u);
        EXPECT_FALSE(s[0].bound);
        EXPECT_EQ(s[0].points.size(), static_cast<std::size_t>(n));
        return ys(s[0]);
    };
    for (int i = 0; i < n; ++i) {
        // Against the lower limit of the class, in the units of the data (length here).
        EXPECT_EQ(source.items[0].series()[0].points[i].x, d.lo_limit + i * d.class_int);
        EXPECT_EQ(column(0)[i], d.age_limit[i]);
        EXPECT_EQ(column(6)[i], d.M[i]);
        // Item 11 is the catch in weight of gear 1, which is the raised catch of gear 0 times the
        // class's mean weight.
        EXPECT_EQ(column(11)[i],
                  static_cast<long double>(d.raised_catch.at(i, 0)) * d.mean_weight[i]);
        EXPECT_EQ(column(12)[i], d.N[i]);
        EXPECT_EQ(column(13)[i], number_years(d, i));
        // Item 14 is the initial weight, which is the initial number times the weight at the
        // class's lower limit.
        EXPECT_EQ(column(14)[i], static_cast<long double>(d.N[i]) * d.weight_limit[i]);
        EXPECT_EQ(column(18)[i], d.F_gear.at(i, 0));
    }

    // Two gears: 16 + 3g items, the gears' catches after each total.
    const GraphSource two = full_results_of(test::after_vpa("fixture_a"));
    // With g = 2, the count is 16 + 3 × 2 = 22.
    ASSERT_EQ(two.items.size(), 22u);
    EXPECT_EQ(two.items[10].text, "Catch (Nb) per gear 2");
    EXPECT_EQ(two.items[13].text, "Catch (Wt) per gear 2");
    EXPECT_EQ(two.items[21].text, "F of gear 2");
    // Class 3 with lower limit 1 and width 1 starts at 1 + 3 × 1 = 4.
    EXPECT_EQ(two.items[0].series()[0].points[3].x, 4);  // age classes from 1, width 1
}

// Two data sets give two windows' tables: each source charts its own.
TEST(FullResultsGraphSource, ComesFromTheTablesNotTheDataSet) {
    AssessmentData d = test::after_vpa("fixture_c");
    GlobalStatistics s;
    compute_global_statistics(d, s);
    const ResultTables tables = full_results_tables(d, s);
    // Keeps N[0] as the tables saw it, before the data set is changed.
    const long double first_N = d.N[0];
    // Doubling M[0] and running the VPA again changes only `d`, since `tables` was already built
    // from the old values.
    d.M[0] *= 2;
    run_vpa(d);
    ASSERT_NE(d.N[0], first_N);
    const GraphSource source =
        full_results_graph_source(std::make_shared<const ResultTables>(tables));
    // With one gear, item 12 is VPA-Initial Number, which must still show the old N[0].
    EXPECT_EQ(source.items[12].series()[0].points[0].y, first_N);
    // Item 6 is natural mortality and still shows the M[0] from before it was doubled.
    EXPECT_EQ(source.items[6].series()[0].points[0].y, d.M[0] / 2);
}

// The points of a yield-per-recruit window against the effort factor; none when the
// factor acts on each gear alone.
TEST(YprPointsGraphSource, SeriesAgainstTheEffortFactor) {
    AssessmentData d = test::after_vpa("hake_age");  // two gears
    YprOptions options;
    options.point_count = 8;
    options.max_factor = 2;
    // Both of these scalings give a points table, so each must chart with no refusal.
    for (const EffortScaling scaling : {EffortScaling::all_gears, EffortScaling::inverse}) {
        options.scaling = scaling;
        const YprPoints points = points_analysis(d, options);
        const GraphSource source = ypr_points_graph_source(
            std::make_shared<const ResultTables>(ypr_window_tables(points)));
        EXPECT_EQ(source.prompt, kPlotVsEffortFactor);
        EXPECT_TRUE(source.refusal.empty());
        EXPECT_EQ(texts(source), (std::vector<std::string>{"Y/R", "B/R", "SSB/R", "Y/R for gear 1",
                                                           "Y/R for gear 2"}));
        const std::vector<YprRow>& rows = points.pages.at(0).rows;
        for (std::size_t item = 0; item < source.items.size(); ++item) {
            const ChartSeries line = source.items[item].series().at(0);
            // A point count of 8 with this setup yields 9 rows, so each line has 9 points.
            ASSERT_EQ(line.points.size(), 9u);
            for (std::size_t p = 0; p < rows.size(); ++p) {
                EXPECT_EQ(line.points[p].x, rows[p].factor);
                const YprRow& r = rows[p];
                // The values are listed in the same order as the items, so `item` picks the
                // expected one.
                const long double values[] = {r.yield, r.biomass, r.ssb, r.yield_gear.at(0),
                                              r.yield_gear.at(1)};
                EXPECT_EQ(line.points[p].y, values[item]);
            }
        }
        EXPECT_EQ(source.items[0].series()[0].points.back().x, 2);
    }
    // With each_gear scaling there is no points table, so the source refuses and offers nothing.
    options.scaling = EffortScaling::each_gear;
    const GraphSource each = ypr_points_graph_source(
        std::make_shared<const ResultTables>(ypr_window_tables(points_analysis(d, options))));
    EXPECT_EQ(each.refusal, kIndependentGears);
    EXPECT_TRUE(each.items.empty());
}

// Sets every gear's effort factor to 0.8, expects the preparation not to refuse, and runs from
// `seed` so the results repeat.
TransitionResult run(AssessmentData& d, TransitionSettings s, std::uint32_t seed = 1) {
    s.factors.assign(static_cast<std::size_t>(d.num_gears), 0.8L);
    const PreparedTransition p = prepare_transition(d, s);
    EXPECT_FALSE(p.refusal);
    return run_transition_from_seed(d, p, seed);
}

// Lists the values in item order: yield, biomass and SSB, then one yield per gear.
std::vector<long double> values_of(const TransitionYearValues& v) {
    std::vector<long double> q = {v.yield, v.biomass, v.ssb};
    q.insert(q.end(), v.gear_yield.begin(), v.gear_yield.end());
    return q;
}

TEST(TransitionGraphSource, DeterministicYearsFromZero) {
    AssessmentData d = test::after_vpa("fixture_a");  // two gears
    TransitionSettings s;
    s.years = 5;
    const TransitionResult r = run(d, s);
    const GraphSource source =
        transition_graph_source(std::make_shared<const ResultTable>(transition_table(r)));
    EXPECT_EQ(source.prompt, kPlotVsTime);
    EXPECT_EQ(texts(source), (std::vector<std::string>{"Y/R", "B/R", "SSB/R", "Y/R for gear 1",
                                                       "Y/R for gear 2"}));
    for (std::size_t c = 0; c < source.items.size(); ++c) {
        ASSERT_EQ(source.items[c].series().size(), 1u);
        const ChartSeries line = source.items[c].series()[0];
        ASSERT_EQ(line.points.size(), 6u);
        // Point 0 is year 0, taken from the base state before the run.
        EXPECT_EQ(line.points[0].y, values_of(r.base)[c]);
        for (int y = 1; y <= 5; ++y) {
            EXPECT_EQ(line.points[y].x, y);
            // Year y reads year_values[y - 1].
            EXPECT_EQ(line.points[y].y, values_of(r.year_values[y - 1])[c]);
        }
    }
}

// Means from year 0, modes and both limits from year 1; each item brings its own limits.
TEST(TransitionGraphSource, StochasticMeansAndModesWithTheirLimits) {
    AssessmentData d = test::after_vpa("fixture_a");
    const int Y = 4, g = 2;
    TransitionSettings s;
    s.years = Y;
    s.stochastic = true;
    s.iterations = 3;
    s.model = RecruitModel::beverton_holt;
    s.A = 0.5L;
    s.B = 0.5L * present_spawning_biomass_per_recruit(d);
    s.V = 0.4L;
    const TransitionResult r = run(d, s, 17);
    const GraphSource source =
        transition_graph_source(std::make_shared<const ResultTable>(transition_table(r)));
    // Means and modes each have 3 + g items, so 2 gears give 10.
    ASSERT_EQ(source.items.size(), 6u + 2 * g);
    EXPECT_EQ(source.items[3].text, "Mean Y/R for gear 1");
    EXPECT_EQ(source.items[3].series()[0].title, "Mean Y/R for gear 1");  // 19 characters
    EXPECT_EQ(source.items[5].text, "Mode Y/R");
    for (std::size_t item = 0; item < source.items.size(); ++item) {
        // Item index modulo 3 + g picks the value column. The first 3 + g items are means.
        const int c = static_cast<int>(item % (3 + g));
        const bool mean = item < 3u + g;
        const auto series = source.items[item].series();
        ASSERT_EQ(series.size(), 3u);
        const auto& line = series[0].points;
        // A mean line has year 0 plus Y years, while a mode line has only the Y years.
        ASSERT_EQ(line.size(), static_cast<std::size_t>(mean ? Y + 1 : Y));
        EXPECT_EQ(line.front().x, mean ? 0 : 1);
        EXPECT_EQ(line.back().x, Y);
        if (mean) {
            EXPECT_EQ(line.front().y, values_of(r.base)[c]);
        }
        const auto& block = mean ? r.summary.means : r.summary.modes;
        EXPECT_EQ(line.back().y, values_of(block[Y - 1])[c]);
        const char* bounds[] = {"Lower 95%", "Upper 95%"};
        for (int k = 1; k <= 2; ++k) {
            EXPECT_TRUE(series[k].bound);
            EXPECT_EQ(series[k].title, bounds[k - 1]);
            ASSERT_EQ(series[k].points.size(), static_cast<std::size_t>(Y));
            EXPECT_EQ(series[k].points.front().x, 1);
            const auto& limits = k == 1 ? r.summary.lower : r.summary.upper;
            for (int y = 1; y <= Y; ++y)
                EXPECT_EQ(series[k].points[y - 1].y, values_of(limits[y - 1])[c]);
        }
    }
}

// The catch of hake by age (two gears) shared alike among `gears` gears, after a VPA run.
AssessmentData hake_age_with_gears(int gears) {
    AssessmentData d = test::load_fixture("hake_age");
    // Keeps the two-gear catch before the resize, which may reshape the frequency matrix.
    const Matrix two_gears = d.frequency;
    d.num_gears = gears;
    resize_data_structure(d);
    for (int i = 0; i < d.num_classes; ++i)
        for (int j = 0; j < gears; ++j)
            d.frequency.at(i, j) = (two_gears.at(i, 0) + two_gears.at(i, 1)) / gears;
    // Sets every gear factor to 1 so that the gears differ only by their catch share.
    d.gear_factor.fill(1);
    run_vpa(d);
    return d;
}

// Each line of a chart is named in its legend by the whole text of its item, so that no two
// lines share a name, even where texts differ only in their last characters ("Catch (Nb)
// per gear 1" and "Catch (Nb) per gear 10"); the limits of a stochastic line keep theirs.
TEST(GraphSources, LegendNamesEachLineByTheWholeTextOfItsItem) {
    // With 10 gears, texts such as "... per gear 1" and "... per gear 10" share a prefix, which is
    // the case the unique-title check targets.
    for (const int gears : {1, 2, 10}) {
        AssessmentData d = hake_age_with_gears(gears);
        YprOptions ypr;
        ypr.point_count = 4;
        TransitionSettings deterministic;
        deterministic.years = 3;
        TransitionSettings stochastic = deterministic;
        stochastic.stochastic = true;
        stochastic.iterations = 2;
        const std::pair<const char*, GraphSource> sources[] = {
            {"full results", full_results_of(d)},
            {"Y/R", ypr_points_graph_source(std::make_shared<const ResultTables>(
                        ypr_window_tables(points_analysis(d, ypr))))},
            {"deterministic transition",
             transition_graph_source(
                 std::make_shared<const ResultTable>(transition_table(run(d, deterministic))))},
            {"stochastic transition", transition_graph_source(std::make_shared<const ResultTable>(
                                          transition_table(run(d, stochastic))))},
        };
        for (const auto& [name, source] : sources) {
            const std::string context = std::string(name) + ", " + std::to_string(gears) + " gears";
            ASSERT_FALSE(source.items.empty()) << context;
            std::set<std::string> titles;
            for (const ChartItem& item : source.items) {
                const std::vector<ChartSeries> series = item.series();
                ASSERT_FALSE(series.empty()) << context;
                EXPECT_EQ(series[0].title, item.text) << context;
                // std::set::insert returns false in .second for a title already seen, which flags
                // a duplicate.
                EXPECT_TRUE(titles.insert(series[0].title).second)
                    << context << ": \"" << series[0].title << "\" twice";
                for (std::size_t k = 1; k < series.size(); ++k)
                    EXPECT_EQ(series[k].title, k == 1 ? "Lower 95%" : "Upper 95%") << context;
            }
        }
    }
}

}  // namespace
}  // namespace qel
