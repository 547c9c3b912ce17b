#include "yield_per_recruit.h"

#include <cmath>
#include <stdexcept>

#include "data_set_guard.h"
#include "number_format.h"
#include "qmath.h"

namespace qel {

namespace {

// The factor nearest to 1 is replaced by 1 once the factors pass this.
constexpr long double kNearOne = 0.999L;
// Factors within this of φmax give its row.
constexpr long double kNearMaxFactor = 0.001L;

// Runs the evaluations of one analysis on the data set and puts the data set's N, Z and
// mean weights back when it ends.
class YprRun {
  public:
    YprRun(AssessmentData& d, const YprOptions& options)
        : d_(d), options_(options), guard_(d, per_recruit_fields()) {
        const std::string problem = check_ypr_options(options, d.num_gears);
        if (!problem.empty()) throw std::invalid_argument(problem);
        recruits_ = d.N.at(0);
        slope_weights_ =
            options.weights == PerRecruitWeights::initial ? d.weight_limit : d.mean_weight;
    }

    // Evaluates with the effort factor on all gears.
    void evaluate(long double phi) {
        d_.pr_factor = phi;
        if (options_.weights == PerRecruitWeights::calculated)
            yield_per_recruit_at(d_, phi);
        else
            yield_per_recruit_at_weights(d_, phi, options_.weights);
    }

    // Evaluates with the effort factor on one gear or on two inversely.
    void evaluate_gear(int gear, long double phi) {
        d_.pr_factor = phi;
        gear_factor_per_recruit(d_, gear, options_.scaling, phi, options_.max_factor);
    }

    // Slope at φ: with the mean weights of the last evaluation when they are computed
    // for each class, else with the weights taken at the start.
    long double slope(long double phi) const {
        const bool calculated = options_.weights == PerRecruitWeights::calculated;
        return yield_slope(d_, phi, calculated ? d_.mean_weight : slope_weights_);
    }

    YprSummary summary() {
        evaluate(0);
        YprSummary s;
        s.slope_origin = slope(0);
        s.virgin_biomass = recruits_ * d_.pr_BR;
        s.weights = options_.weights;
        s.point_count = options_.point_count;
        s.max_factor = options_.max_factor;
        return s;
    }

    // A row with the values of the last evaluation.
    YprRow row(std::string label, long double phi) const {
        YprRow r{std::move(label), {}, phi, d_.pr_YR, d_.pr_BR, d_.pr_SSBR, {}};
        for (int j = 0; j < d_.num_gears; ++j) r.yield_gear.push_back(d_.YR_gear.at(j));
        return r;
    }

    const AssessmentData& data() const { return d_; }

  private:
    AssessmentData& d_;
    const YprOptions& options_;
    DataSetGuard guard_;
    long double recruits_ = 0;
    Vector slope_weights_;
};

std::vector<Cell> row_cells(const YprRow& r) {
    std::vector<Cell> cells = {r.factor, r.yield, r.biomass, r.ssb};
    for (long double y : r.yield_gear) cells.emplace_back(y);
    return cells;
}

// Factor, Y/R, B/R, SSB and the gears' Y/R in fixed(8, 3); the grid names the biomass
// column "Biomass" and the gear columns "Y/R gear" where `grid_names_biomass` is set.
std::vector<TableColumn> row_columns(int num_gears, bool grid_names_biomass) {
    const CellFormat f = CellFormat::fixed(8, 3);
    std::vector<TableColumn> columns = {
        {"Factor", "", f},
        {"Y/R", "", f},
        {grid_names_biomass ? "Biomass" : "B/R", grid_names_biomass ? "B/R" : "", f},
        {"SSB", "", f}};
    for (int j = 1; j <= num_gears; ++j) {
        const std::string copy = "Y/R Gear " + std::to_string(j);
        if (grid_names_biomass)
            columns.push_back({"Y/R gear " + std::to_string(j), copy, f});
        else
            columns.push_back({copy, "", f});
    }
    return columns;
}

}  // namespace

std::string check_ypr_options(const YprOptions& o, int num_gears) {
    if (o.point_count < 1) return "The number of points must be 1 or more";
    if (o.point_count > kMaxYprPoints)
        return "The number of points must not exceed " + std::to_string(kMaxYprPoints);
    if (!(o.max_factor > 0) || !std::isfinite(o.max_factor))
        return "The maximum factor must be larger than 0";
    if (o.analysis == YprAnalysis::points && o.scaling == EffortScaling::inverse && num_gears != 2)
        return "The factor can vary inversely only for two gears";
    return "";
}

YprReferencePoints reference_points_analysis(AssessmentData& d, const YprOptions& options) {
    YprRun run(d, options);
    const int g = d.num_gears;
    YprReferencePoints result;
    result.num_gears = g;
    result.summary = run.summary();
    const long double f01_slope = result.summary.slope_origin / 10;
    const long double step = options.max_factor / options.point_count;
    const long double max_factor = options.max_factor;

    // Index j < g is gear j, index g the total.
    std::vector<bool> found(g + 1, false);
    std::vector<long double> running_max(g + 1, 0.0L);
    bool phase_one = true, f01_found = false;
    long double saved = 0, phi = 0;
    for (int p = 0; p <= options.point_count; ++p) {
        // The first factor beyond 0.999 is replaced by exactly 1; the factors then resume
        // one step after it. Only that replaced factor gives the "phi=1" row, so that a
        // later factor that adds up to 1 exactly cannot send the factors back again.
        bool replaced = false;
        if (phase_one && phi > kNearOne) {
            saved = phi;
            phi = 1;
            replaced = true;
        }
        run.evaluate(phi);
        if (!f01_found && run.slope(phi) <= f01_slope) {
            f01_found = true;
            result.rows.push_back(run.row("F(0.1)", phi));
        }
        if (phi == 0) {
            result.rows.push_back(run.row("F(0)", phi));
            phi += step;
        } else if (replaced) {
            result.rows.push_back(run.row("phi=1", phi));
            phase_one = false;
            phi = saved + step;
        } else if (max_factor - kNearMaxFactor < phi && phi < max_factor + kNearMaxFactor) {
            result.rows.push_back(run.row("phi=", phi));
            result.rows.back().label_number = max_factor;
            phi += step;
        } else {
            // Each curve's maximum is at the last factor at which it still rose.
            std::vector<long double> current(g + 1);
            for (int j = 0; j < g; ++j) current[j] = run.data().YR_gear.at(j);
            current[g] = run.data().pr_YR;
            for (int i = 0; i <= g; ++i) {
                if (found[i]) continue;
                if (current[i] > running_max[i]) {
                    running_max[i] = current[i];
                    continue;
                }
                found[i] = true;
                run.evaluate(phi - step);
                result.rows.push_back(
                    run.row(i == g ? "Max(:)" : "Max Gear" + std::to_string(i + 1), phi - step));
            }
            phi += step;
        }
    }
    return result;
}

YprPoints points_analysis(AssessmentData& d, const YprOptions& options) {
    YprRun run(d, options);
    YprPoints result;
    result.num_gears = d.num_gears;
    result.scaling = options.scaling;
    result.summary = run.summary();
    const long double step = options.max_factor / options.point_count;

    // P + 1 factors from 0, each one step after the last.
    const auto page = [&](int gear, const auto& evaluate, bool numbered) {
        YprPointsPage pg;
        pg.gear = gear;
        long double phi = 0;
        for (int p = 0; p <= options.point_count; ++p) {
            evaluate(phi);
            pg.rows.push_back(run.row(numbered ? std::to_string(p) : "", phi));
            phi += step;
        }
        result.pages.push_back(std::move(pg));
    };
    switch (options.scaling) {
        case EffortScaling::all_gears:
            page(
                -1, [&](long double phi) { run.evaluate(phi); }, true);
            break;
        case EffortScaling::each_gear:
            for (int k = 0; k < d.num_gears; ++k)
                page(
                    k, [&](long double phi) { run.evaluate_gear(k, phi); }, false);
            break;
        case EffortScaling::inverse:
            page(
                -1, [&](long double phi) { run.evaluate_gear(0, phi); }, false);
            break;
    }
    return result;
}

std::string weight_method_text(PerRecruitWeights weights) {
    switch (weights) {
        case PerRecruitWeights::calculated:
            return "Calc. Mean wt.";
        case PerRecruitWeights::initial:
            return "Initial wt.";
        case PerRecruitWeights::vpa_means:
            return "Mean wt. from VPA";
    }
    return "";
}

LabelledTable ypr_summary_table(const YprSummary& s) {
    LabelledTable t;
    t.label_column = LabelColumn::none;
    t.columns = {{"Slope at origin", "", CellFormat::fixed(8, 4)},
                 {"Virgin biomass", "", CellFormat::fixed(10, 2)},
                 {"Method", "", CellFormat::text()},
                 {"Num points", "Num_points", CellFormat::integer()},
                 {"Resolution", "", CellFormat::fixed(8, 3)},
                 {"Max factor of effort", "", CellFormat::fixed(8, 3)}};
    t.rows.push_back({"",
                      {s.slope_origin, s.virgin_biomass, weight_method_text(s.weights),
                       static_cast<long double>(s.point_count), s.resolution(), s.max_factor}});
    return t;
}

LabelledTable ypr_reference_points_table(const YprReferencePoints& r,
                                         const std::string& decimal_point) {
    LabelledTable t;
    t.label_heading = "___";
    t.columns = row_columns(r.num_gears, true);
    for (const YprRow& row : r.rows) {
        std::string label = row.label;
        if (row.label_number)
            label += localise(general_text(*row.label_number, 15, 0), decimal_point, "");
        t.rows.push_back({label, row_cells(row)});
    }
    return t;
}

std::vector<LabelledTable> ypr_points_tables(const YprPoints& r) {
    std::vector<LabelledTable> tables;
    const bool each_gear = r.scaling == EffortScaling::each_gear;
    for (const YprPointsPage& page : r.pages) {
        LabelledTable t;
        if (each_gear) t.title = "Y/R Gear" + std::to_string(page.gear + 1);
        t.label_column = LabelColumn::copy_only;
        t.label_heading = r.scaling == EffortScaling::all_gears ? "point" : "";
        t.columns = row_columns(r.num_gears, each_gear);
        for (const YprRow& row : page.rows) t.rows.push_back({row.label, row_cells(row)});
        tables.push_back(std::move(t));
    }
    return tables;
}

}  // namespace qel
