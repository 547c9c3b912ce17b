// Yield per recruit of the last VPA run, in two analyses:
//
// - reference points: Y/R, B/R and SSB/R with no fishing (F(0)), at F(0.1) (where the
//   slope of the yield curve has fallen to a tenth of its slope at the origin), at the
//   current fishing mortality (φ = 1), at the largest effort factor and at the maximum of
//   the yield curve, in total and for each gear;
// - points: the same quantities at P + 1 effort factors 0, φmax/P, …, φmax, with the
//   factor acting on all gears alike, on each gear alone, or on two gears inversely.
//
// Both run the per-recruit engine on a copy of the data set, so that the data set keeps
// its VPA results whether they succeed or fail; an analysis that succeeds leaves in the
// data set's pr_factor and per-recruit results the values of its last evaluation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analyses/per_recruit.h"
#include "analyses/run_progress.h"
#include "dataset/assessment_data.h"
#include "tables/result_table.h"

namespace qel {

enum class YprAnalysis { reference_points = 1, points = 2 };

// The choices of the options dialog.
struct YprOptions {
    YprAnalysis analysis = YprAnalysis::points;
    PerRecruitWeights weights = PerRecruitWeights::calculated;
    EffortScaling scaling = EffortScaling::all_gears;  // points analysis only
    int point_count = 200;                             // P, steps between 0 and φmax
    long double max_factor = 2;                        // φmax
};

// More points than this make a table nobody reads: the analysis would keep the program
// busy for minutes and its window would take gigabytes (100000 points take some seconds
// and some hundred megabytes).
inline constexpr int kMaxYprPoints = 100000;

// Why the options make no analysis for a data set of `num_gears` gears ("" when they do).
std::string check_ypr_options(const YprOptions& options, int num_gears);

struct YprSummary {
    long double slope_origin = 0;    // dY/dφ at φ = 0
    long double virgin_biomass = 0;  // recruits of the VPA × B/R at φ = 0
    PerRecruitWeights weights = PerRecruitWeights::calculated;
    int point_count = 0;
    long double max_factor = 0;

    long double resolution() const { return max_factor / point_count; }
};

struct YprRow {
    std::string label;
    // Set for the row of φmax, whose label is "phi=" followed by φmax in general(15).
    std::optional<long double> label_number;
    long double factor = 0;  // the φ at which the values were evaluated
    long double yield = 0, biomass = 0, ssb = 0;
    std::vector<long double> yield_gear;  // [g]
};

struct YprReferencePoints {
    int num_gears = 0;
    YprSummary summary;
    // In the order found: "F(0)", "F(0.1)", "phi=1", "phi=" and φmax, "Max(:)" for the
    // total, "Max Gear" and the gear number; a point not reached has no row.
    std::vector<YprRow> rows;
};

struct YprPointsPage {
    int gear = -1;             // each_gear: the gear the factor acts on, 0-based; otherwise -1
    std::vector<YprRow> rows;  // P + 1
};

struct YprPoints {
    int num_gears = 0;
    EffortScaling scaling = EffortScaling::all_gears;
    YprSummary summary;
    std::vector<YprPointsPage> pages;  // one per gear for each_gear, else one
};

// The analyses. Throw std::invalid_argument with the message of check_ypr_options when
// the options make no analysis, ComputeError or ArrayError when a computation fails,
// RunCancelled when `progress` stops the run (the data set then stays as it was). The
// steps of the progress are the effort factors evaluated.
YprReferencePoints reference_points_analysis(AssessmentData& d, const YprOptions& options,
                                             RunProgress* progress = nullptr);
YprPoints points_analysis(AssessmentData& d, const YprOptions& options,
                          RunProgress* progress = nullptr);

// Text of a weight choice in the summary: "Calc. Mean wt.", "Initial wt.", "Mean wt. from VPA".
std::string weight_method_text(PerRecruitWeights weights);

// The results as the YPR window shows them: the summary above, then the reference
// points or the points, each a table of its own in the order of the window's text copy.
inline constexpr const char* kYprSummaryTable = "Summary";
inline constexpr const char* kYprReferencePointsTable = "Reference points";
// The points of the factor on all gears, or on two gears inversely. With the factor on
// each gear alone, there is a table per gear instead, named after its page: "Y/R Gear1",
// "Y/R Gear2", ….
inline constexpr const char* kYprPointsTable = "Points";

// Column keys of the reference-point and point tables, for the charts: the effort factor,
// Y/R, B/R, SSB/R and the Y/R of each gear (yield_gear_key(0) for the first).
inline constexpr const char* kFactorKey = "factor";
inline constexpr const char* kYieldKey = "Y/R";
inline constexpr const char* kBiomassKey = "B/R";
inline constexpr const char* kSsbKey = "SSB/R";
std::string yield_gear_key(int gear);

// Row 1 holds the six values under the headings of row 0.
ResultTable ypr_summary_table(const YprSummary& summary);
// A row per reference point found, from row 1 on; the grid keeps room for every point
// (g + 5 rows), and rows that receive nothing stay empty.
ResultTable ypr_reference_points_table(const YprReferencePoints& result);
// Point p in row p + 1, one table per page.
ResultTables ypr_points_tables(const YprPoints& result);

// Every table of a YPR window, the summary first.
ResultTables ypr_window_tables(const YprReferencePoints& result);
ResultTables ypr_window_tables(const YprPoints& result);

}  // namespace qel
