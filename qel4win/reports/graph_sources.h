// What the graph assistant offers to chart from a result window: its prompt and the
// items of its check list, each with the series it draws.
//
// The series are read from the window's own result tables, found by their names and
// column keys, so an assistant charts exactly what its window shows, whatever has
// happened to the data set or to other windows since. A source shares the tables with its
// window, and makes the lines of an item from them when it is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tables/axis_scale.h"
#include "tables/chart_series.h"
#include "tables/result_table.h"

namespace qel {

inline constexpr const char* kPlotVsClass = "Choose one or more series to plot vs Class";
inline constexpr const char* kPlotVsEffortFactor =
    "Choose one or more series to plot vs effort factor (phi)";
inline constexpr const char* kPlotVsTime = "Choose one or more series to plot vs time";
inline constexpr const char* kNothingToDraw = "Nothing to draw!";

struct GraphSource {
    std::string prompt;            // above the check list
    std::vector<ChartItem> items;  // in the order of the check list
    // What the points are plotted against: whole numbers (classes whose lower limits are
    // all whole, years) or any (the effort factor, other classes).
    AxisValues x_values = AxisValues::any;
    // When not empty, the assistant cannot chart the window and shows this instead.
    std::string refusal;
};

// The Full Results window, from the tables of full_results_tables(): against the lower
// limit of each class, the class limits and means, natural mortality, maturity, catch in
// number and in weight (total and by gear), VPA numbers and biomass, Z, F and F by gear.
// The lower limits are whole when each of them is (ages or lengths from a whole number by
// a whole width).
// Throws std::out_of_range when a table or column is missing.
GraphSource full_results_graph_source(std::shared_ptr<const ResultTables> tables);

// A yield-per-recruit window of points over the effort factor, from its tables
// (ypr_window_tables()): against the factor, Y/R, B/R, SSB/R and the Y/R of each gear.
// With the factor acting on each gear alone there is no single series to chart: the
// source then holds a refusal that says so.
inline constexpr const char* kIndependentGears =
    "The Graphics Assistant cannot handle the problem of independent gear interaction. "
    "Please, export data to another application";
GraphSource ypr_points_graph_source(std::shared_ptr<const ResultTables> tables);

// A transition window, from its table (transition_table()): against the year, a whole
// number, Y/R, B/R, SSB/R and the Y/R of each gear of a deterministic run (years 0..Y);
// for a stochastic run the means (years 0..Y) and then the modes (years 1..Y), each with
// its lower and upper 95% limits (years 1..Y).
GraphSource transition_graph_source(std::shared_ptr<const ResultTable> table);

}  // namespace qel
