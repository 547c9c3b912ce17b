#include "analyses/yield_per_recruit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "dataset/number_format.h"
#include "vpa/qmath.h"

namespace qel {

namespace {

// The factor nearest to 1 is replaced by 1 once the factors pass this.
constexpr long double kNearOne = 0.999L;
// Factors within this of φmax give its row.
constexpr long double kNearMaxFactor = 0.001L;

// Effort factors between two reports of progress: some thousands of class evaluations.
std::int64_t points_per_report(const AssessmentData& d) {
    return std::max<std::int64_t>(1, 4096 / std::max(d.num_classes, 1));
}

// Runs the evaluations of one analysis on a copy of the data set.
class YprRun {
  public:
    YprRun(const AssessmentData& d, const YprOptions& options) : d_(d), options_(options) {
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
    AssessmentData d_;  // the copy that the evaluations change
    const YprOptions& options_;
    long double recruits_ = 0;
    Vector slope_weights_;
};

// The cells of a row after its label: φ, Y/R, B/R, SSB/R and each gear's Y/R in
// fixed(8, 3).
CellRow value_cells(const YprRow& r) {
    const NumberFormat f = fixed_format(8, 3);
    CellRow cells = {Cell(r.factor, f), Cell(r.yield, f), Cell(r.biomass, f), Cell(r.ssb, f)};
    for (long double y : r.yield_gear) cells.emplace_back(y, f);
    return cells;
}

CellRow labelled(Cell label, CellRow cells) {
    cells.insert(cells.begin(), std::move(label));
    return cells;
}

// Headings of the value columns: "Factor", "Y/R", then `biomass`, "SSB" and `gear`
// followed by each gear's number.
CellRow value_headings(int num_gears, const char* biomass, const char* gear) {
    CellRow cells = {"Factor", "Y/R", biomass, "SSB"};
    for (int j = 1; j <= num_gears; ++j) cells.emplace_back(gear + std::to_string(j));
    return cells;
}

// Keys of the value columns, the factor in column `first`.
void set_value_keys(ResultTable& t, int first, int num_gears) {
    int c = first;
    for (const char* key : {kFactorKey, kYieldKey, kBiomassKey, kSsbKey})
        t.set_column_key(c++, key);
    for (int j = 0; j < num_gears; ++j) t.set_column_key(c++, yield_gear_key(j));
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
    if (o.analysis == YprAnalysis::points) {
        // A row per point and a column per gear, on a page of its own for each gear that
        // the factor moves alone.
        const long long pages = o.scaling == EffortScaling::each_gear ? num_gears : 1;
        const long long most_points = kMaxResultValues / (pages * (num_gears + 4)) - 1;
        if (o.point_count > most_points)
            return "The number of points must not exceed " + std::to_string(most_points) +
                   " with " + std::to_string(num_gears) + " gears";
    }
    return "";
}

YprReferencePoints reference_points_analysis(AssessmentData& d, const YprOptions& options,
                                             RunProgress* progress) {
    YprRun run(d, options);
    ProgressSteps steps(progress, options.point_count + 1, points_per_report(d));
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
        steps.step();
    }
    take_per_recruit_results(d, run.data());
    return result;
}

YprPoints points_analysis(AssessmentData& d, const YprOptions& options, RunProgress* progress) {
    YprRun run(d, options);
    const int pages = options.scaling == EffortScaling::each_gear ? d.num_gears : 1;
    ProgressSteps steps(progress, static_cast<std::int64_t>(pages) * (options.point_count + 1),
                        points_per_report(d));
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
            steps.step();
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
    take_per_recruit_results(d, run.data());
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

std::string yield_gear_key(int gear) {
    return "Y/R_gear_" + std::to_string(gear + 1);
}

ResultTable ypr_summary_table(const YprSummary& s) {
    ResultTable t(kYprSummaryTable, 2, 6, 1, 0);
    t.set_row(0, {"Slope at origin", "Virgin biomass", "Method", "Num points", "Resolution",
                  "Max factor of effort"});
    t.add_copy_line({"Slope at origin", "Virgin biomass", "Method", "Num_points", "Resolution",
                     "Max factor of effort"});
    t.put_row(
        1, {Cell(s.slope_origin, fixed_format(8, 4)), Cell(s.virgin_biomass, fixed_format(10, 2)),
            weight_method_text(s.weights), Cell(s.point_count, general_format(15, 0)),
            Cell(s.resolution(), fixed_format(8, 3)), Cell(s.max_factor, fixed_format(8, 3))});
    return t;
}

ResultTable ypr_reference_points_table(const YprReferencePoints& r) {
    const int g = r.num_gears;
    const int rows = std::max(g + 6, static_cast<int>(r.rows.size()) + 1);
    ResultTable t(kYprReferencePointsTable, rows, g + 5);
    t.set_row(0, labelled("___", value_headings(g, "Biomass", "Y/R gear ")));
    t.add_copy_line({});
    t.add_copy_line(labelled("___", value_headings(g, "B/R", "Y/R Gear ")));
    set_value_keys(t, 1, g);
    int row = 1;
    for (const YprRow& y : r.rows) {
        Cell label =
            y.label_number ? Cell(y.label, *y.label_number, general_format(15, 0)) : Cell(y.label);
        t.put_row(row++, labelled(std::move(label), value_cells(y)));
    }
    return t;
}

ResultTables ypr_points_tables(const YprPoints& r) {
    const int g = r.num_gears;
    ResultTables tables;
    for (const YprPointsPage& page : r.pages) {
        const int rows = static_cast<int>(page.rows.size()) + 1;
        switch (r.scaling) {
            case EffortScaling::all_gears: {
                ResultTable t(kYprPointsTable, rows, g + 4);
                t.set_row(0, value_headings(g, "B/R", "Y/R Gear "));
                // The copy's heading numbers the points and ends with a tab.
                CellRow heading = labelled("point", value_headings(g, "B/R", "Y/R Gear "));
                heading.emplace_back();
                t.add_copy_line({});
                t.add_copy_line(std::move(heading));
                tables.push_back(std::move(t));
                break;
            }
            case EffortScaling::each_gear: {
                const std::string name = "Y/R Gear" + std::to_string(page.gear + 1);
                ResultTable t(name, rows, g + 4);
                t.set_row(0, value_headings(g, "Biomass", "Y/R gear "));
                t.add_copy_line({name});
                t.add_copy_line(labelled("", value_headings(g, "B/R", "Y/R Gear ")));
                tables.push_back(std::move(t));
                break;
            }
            case EffortScaling::inverse: {
                ResultTable t(kYprPointsTable, rows, g + 4);
                t.set_row(0, value_headings(g, "B/R", "Y/R Gear "));
                t.add_copy_line({});
                t.add_copy_line(labelled("", value_headings(g, "B/R", "Y/R Gear ")));
                tables.push_back(std::move(t));
                break;
            }
        }
        ResultTable& t = tables.back();
        set_value_keys(t, 0, g);
        int row = 1;
        for (const YprRow& y : page.rows) {
            t.set_row(row++, value_cells(y));
            t.add_copy_line(labelled(y.label, value_cells(y)));
        }
    }
    return tables;
}

ResultTables ypr_window_tables(const YprReferencePoints& r) {
    return {ypr_summary_table(r.summary), ypr_reference_points_table(r)};
}

ResultTables ypr_window_tables(const YprPoints& r) {
    ResultTables tables = ypr_points_tables(r);
    tables.insert(tables.begin(), ypr_summary_table(r.summary));
    return tables;
}

}  // namespace qel
