// The plots of the fit results: the effects, the stock summary and their retrospective
// twins.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plot/layout.h"
#include "plot/plots.h"
#include "plot/rules.h"

namespace kovra::plot {
namespace {

enum class XKind { year, age, year_class };

// The x values of the plot's points and how its x axis is ranged and labelled.
struct XAxis {
    XKind kind;
    std::vector<double> x;
    Range range;  // one unit beyond the first and the last x value
};

// The x values run from `first` in steps of one, and the range reaches one unit past each end so
// that no point sits on the frame. For years with model_first_year 1990 and num_years 10, x is
// 1990..1999 and the range is 1989..2000. For year classes, with model_first_year 1990, num_ages 5
// and model_first_age 1, the first is 1990 - 5 - 1 + 1 = 1985.
XAxis x_axis(const PlotData& d, XKind kind) {
    XAxis a{kind, {}, {}};
    int n = 0, first = 0;
    switch (kind) {
        case XKind::year:
            n = d.num_years, first = d.model_first_year;
            break;
        case XKind::age:
            n = d.num_ages, first = d.model_first_age;
            break;
        case XKind::year_class:
            n = d.num_cohorts, first = d.model_first_year - d.num_ages - d.model_first_age + 1;
            break;
    }
    for (int i = 0; i < n; ++i) a.x.push_back(first + i);
    a.range = {double(first - 1), double(first + n)};
    return a;
}

struct Titles {
    std::string x, y, plot;
};

// The frame and titles, with the numbers of the axes where there are `values`; without
// them, the frame says so.
void set_up(Kit& kit, const XAxis& xa, const Range& y, const Titles& t, bool values) {
    // The data area is set before the frame and scales so that both are placed in the ranges of
    // this plot.
    kit.data_area(xa.range.lo, y.lo, xa.range.hi, y.hi);
    kit.plot_frame();
    kit.x_axis_title(t.x);
    // Only an age axis gets numbers here, one tick at each age through tick_positions, which has
    // to come before x_axis_scale. Year and year-class axes are labelled later by finish.
    if (xa.kind == XKind::age && values) {
        kit.tick_positions(xa.x);
        kit.x_axis_scale(picture::Scale::ticks_and_numbers);
    }
    if (values) kit.y_axis_scale(picture::Scale::ticks_and_numbers);
    kit.y_axis_title(t.y);
    kit.plot_title(t.plot);
    // The colour is reset to black so that the notice and the lines drawn afterwards do not take a
    // colour left behind by the titles.
    kit.colour("Black");
    if (!values) no_values(kit);
}

// Year labels, the first model year class in blue on a cohort axis, the zero line.
void finish(Kit& kit, const PlotData& d, const XAxis& xa, const Range& y) {
    kit.colour("Black");
    if (xa.kind == XKind::year) x_axis_ticks(kit, d.num_years, d.model_first_year);
    if (xa.kind == XKind::year_class) {
        // From the left end of the axis to the last year class.
        x_axis_ticks(kit, d.num_cohorts + 1, static_cast<int>(xa.range.lo));
        kit.colour("Blue");
        // This is the first year class that the model window covers: the first model year less the
        // first model age.
        const double first = d.model_first_year - d.model_first_age;
        kit.line(first, y.lo, first, y.hi);
        kit.colour("Black");
    }
    zero_line(kit, xa.range, y);
    // Colour and line type are put back to black and solid so that the next plot on the same kit
    // starts from them, whatever zero_line left set.
    kit.colour("Black");
    kit.line_type(picture::kSolid);
}

// Copies a 1-based view into a vector of exactly n values. Places beyond the view's extent stay
// kMissing, so a view that is short or empty gives missing values rather than a shorter vector.
std::vector<double> values(View1 v, int n) {
    std::vector<double> out(static_cast<std::size_t>(n), kMissing);
    for (int i = 1; i <= n && i <= v.extent(0); ++i) out[i - 1] = v(i);
    return out;
}

std::vector<double> row(View2 v, int r, int n) {
    std::vector<double> out(static_cast<std::size_t>(n), kMissing);
    // A row number past the view's rows gives a row that is all missing. The retrospective plots
    // rely on this when a peel is absent.
    if (r > v.extent(0)) return out;
    for (int i = 1; i <= n && i <= v.extent(1); ++i) out[i - 1] = v(r, i);
    return out;
}

// The values of the standard fit: a black line that breaks at missing values, a red
// marker at each value, and the bounds.
void draw_values(Kit& kit, const XAxis& xa, const std::vector<double>& v,
                 const std::vector<double>& upper, const std::vector<double>& lower) {
    kit.line_type(picture::kSolid);
    gap_lines(kit, xa.x, v);
    value_markers(kit, xa.x, v, picture::kRed);
    draw_bounds(kit, xa.x, upper, lower);
}

// The retrospective runs: one black line per peel, shortest first, and the full fit
// (rows[0]) in red over them.
void draw_peels(Kit& kit, const XAxis& xa, const std::vector<std::vector<double>>& rows) {
    kit.line_type(picture::kSolid);
    // Rows are drawn from the last down to rows[1], then rows[0] last in red. Later primitives
    // cover earlier ones, so the full fit lies on top of every peel.
    for (std::size_t r = rows.size(); r-- > 1;) gap_lines(kit, xa.x, rows[r]);
    kit.colour("Red");
    gap_lines(kit, xa.x, rows[0]);
    kit.colour("Black");
}

// ---- Effects ----------------------------------------------------------------------

struct Effect {
    // `n` is the number of x positions of the axis of `kind`. The views are cut or padded to it by
    // values and row.
    XKind kind;
    View1 est, se;
    View2 est_retro;
    int n;
    Titles titles;
};

Effect year_effects(const PlotData& d) {
    return {XKind::year,   d.est_f,     d.se_f,
            d.est_f_retro, d.num_years, {"Year", "Year effects f", "Year effects"}};
}
Effect age_effects(const PlotData& d) {
    return {XKind::age,    d.est_s,    d.se_s,
            d.est_s_retro, d.num_ages, {"Age", "Age effects s", "Age effects"}};
}
Effect cohort_effects(const PlotData& d) {
    return {XKind::year_class, d.est_r,       d.se_r,
            d.est_r_retro,     d.num_cohorts, {"Year-class", "Cohort effects r", "Cohort effects"}};
}

// The bounds are est ± 2·se, and only where both est and se are present. For example, est 0.5 and
// se 0.1 give 0.3..0.7. The y range covers all three series; if it is empty, set_up still draws
// the frame and the notice before the early return.
void effect_plot(Kit& kit, const PlotData& d, const Effect& e) {
    start_plot(kit, kWholeSurface);
    if (fit_notice(kit, d, false)) return;
    const XAxis xa = x_axis(d, e.kind);
    const std::vector<double> est = values(e.est, e.n), se = values(e.se, e.n);
    std::vector<double> upper(est.size(), kMissing), lower(est.size(), kMissing);
    for (std::size_t i = 0; i < est.size(); ++i) {
        if (present(est[i]) && present(se[i])) {
            upper[i] = est[i] + 2.0 * se[i];
            lower[i] = est[i] - 2.0 * se[i];
        }
    }
    Range y;
    y.add(upper), y.add(lower), y.add(est);
    const bool values = !y.empty();
    y = finish_range(y, LowerEnd::zero_or_padded);
    set_up(kit, xa, y, e.titles, values);
    if (!values) return;
    draw_values(kit, xa, est, upper, lower);
    finish(kit, d, xa, y);
}

// The retrospective twin: the peels and the full fit, no bounds.
void retro_effect_plot(Kit& kit, const PlotData& d, const Effect& e) {
    start_plot(kit, kWholeSurface);
    if (fit_notice(kit, d, true)) return;
    const XAxis xa = x_axis(d, e.kind);
    std::vector<std::vector<double>> rows;
    Range y;
    // There are num_retro_years + 1 rows. Row 1 of the view, rows[0] here, is the full fit, and
    // each further row is one peel.
    for (int r = 1; r <= d.num_retro_years + 1; ++r) {
        rows.push_back(row(e.est_retro, r, e.n));
        y.add(rows.back());
    }
    const bool values = !y.empty();
    y = finish_range(y, LowerEnd::zero_or_padded);
    set_up(kit, xa, y, e.titles, values);
    if (!values) return;
    draw_peels(kit, xa, rows);
    finish(kit, d, xa, y);
}

// ---- Stock summary ----------------------------------------------------------------

enum class BoundKind { none_drawn, plain, log_normal };

// `quadrant` is where the plot goes on the summary page. `divided` scales the values and bounds by
// the mean of the values, and `bounds` picks how the bounds are made from the variance.
struct Summary {
    View1 value, variance;
    View2 value_retro, variance_retro;
    picture::Rect quadrant;
    bool divided;
    BoundKind bounds;
    Titles titles;
};

Summary mean_z(const PlotData& d) {
    // The age numbers pass through integer_field and trim_right, so the title reads like "Mean Z
    // (2-5)" without padding.
    const std::string y = "Mean Z (" +
                          std::string(trim_right(integer_field(d.mean_f_first_age, 2))) + "-" +
                          std::string(trim_right(integer_field(d.mean_f_last_age, 2))) + ")";
    return {
        d.summary_meanz, d.var_meanz, d.summary_meanz_retro, d.var_meanz_retro,
        kUpperLeft,      false,       BoundKind::plain,      {"Year", y, "Mean total mortality"}};
}
Summary ssb(const PlotData& d) {
    return {d.summary_ssb,       d.var_ssb,
            d.summary_ssb_retro, d.var_ssb_retro,
            kUpperRight,         true,
            BoundKind::plain,    {"Year", "Mean-standardised SSB", "Spawning stock biomass"}};
}
Summary tsb(const PlotData& d) {
    return {d.summary_tsb,       d.var_tsb,
            d.summary_tsb_retro, d.var_tsb_retro,
            kLowerLeft,          true,
            BoundKind::plain,    {"Year", "Mean-standardised TSB", "Total stock biomass"}};
}
Summary recruitment(const PlotData& d) {
    return {d.summary_rec,
            d.var_rec,
            d.summary_rec_retro,
            d.var_rec_retro,
            kLowerRight,
            true,
            BoundKind::log_normal,
            {"Year", "Mean-standardised recruitment at age " + std::to_string(d.model_first_age),
             "Recruitment"}};
}

// Bounds at two standard deviations, sd = sqrt(|variance|): around the value, or around
// its logarithm for recruitment (only for a value above 0).
void summary_bounds(BoundKind kind, const std::vector<double>& v, const std::vector<double>& var,
                    std::vector<double>& upper, std::vector<double>& lower) {
    // Both outputs are first filled with missing values of the same length as v. Even with
    // none_drawn, they can then be divided and added to a range like any other series.
    upper.assign(v.size(), kMissing);
    lower.assign(v.size(), kMissing);
    if (kind == BoundKind::none_drawn) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!present(v[i]) || !present(var[i])) continue;
        // The absolute value keeps a negative variance from giving NaN. For example, var -0.25
        // gives sd 0.5, so a plain value of 2 has bounds 1..3.
        const double sd = std::sqrt(std::fabs(var[i]));
        if (kind == BoundKind::plain) {
            upper[i] = v[i] + 2.0 * sd;
            lower[i] = v[i] - 2.0 * sd;
        } else if (v[i] > 0.0) {
            upper[i] = std::exp(std::log(v[i]) + 2.0 * sd);
            lower[i] = std::exp(std::log(v[i]) - 2.0 * sd);
        }
    }
}

// The mean of the present values, when it can divide them: above 0.
std::optional<double> usable_mean(const std::vector<double>& v) {
    double sum = 0.0;
    int count = 0;
    for (double x : v)
        if (present(x)) sum += x, ++count;
    if (count == 0) return std::nullopt;
    const double mean = sum / count;
    // A NaN mean fails the `> 0` test, so it is refused along with a mean that is zero, negative
    // or infinite. For example, 2, missing and 4 give 3.
    if (!(mean > 0.0) || !std::isfinite(mean)) return std::nullopt;
    return mean;
}

// Divides every present value by the mean; with no usable mean nothing can be shown, so
// every value becomes missing.
void divide(std::vector<double>& v, std::optional<double> mean) {
    // Without a usable mean, every present value becomes missing. The y range of the plot then
    // comes out empty, and it shows the no-values notice instead of unscaled numbers.
    for (double& x : v)
        if (present(x)) x = mean ? x / *mean : kMissing;
}

void summary_plot(Kit& kit, const PlotData& d, const Summary& summary, bool summary_page) {
    start_plot(kit, summary_page ? summary.quadrant : kWholeSurface);
    if (fit_notice(kit, d, false)) return;
    const XAxis xa = x_axis(d, XKind::year);
    std::vector<double> v = values(summary.value, d.num_years), upper, lower;
    // The bounds are worked out from the undivided values. The mean is then taken once from the
    // undivided v and applied to v, upper and lower alike, so the bounds keep their place around
    // the values.
    summary_bounds(summary.bounds, v, values(summary.variance, d.num_years), upper, lower);
    if (summary.divided) {
        const auto mean = usable_mean(v);
        divide(v, mean), divide(upper, mean), divide(lower, mean);
    }
    Range y;
    y.add(v), y.add(upper), y.add(lower);
    const bool values = !y.empty();
    y = finish_range(y, LowerEnd::zero_or_padded);
    set_up(kit, xa, y, summary.titles, values);
    if (!values) return;
    draw_values(kit, xa, v, upper, lower);
    finish(kit, d, xa, y);
}

// The retrospective twin: every peel divided by the full fit's mean, bounds for the full
// fit only (mean Z and recruitment).
void retro_summary_plot(Kit& kit, const PlotData& d, Summary summary, bool summary_page) {
    // SSB and TSB, which are plain and divided, get no bounds here. Mean Z, which is not divided,
    // and recruitment, which is log-normal, keep bounds for the full fit.
    if (summary.bounds == BoundKind::plain && summary.divided)
        summary.bounds = BoundKind::none_drawn;
    start_plot(kit, summary_page ? summary.quadrant : kWholeSurface);
    if (fit_notice(kit, d, true)) return;
    const XAxis xa = x_axis(d, XKind::year);
    std::vector<std::vector<double>> rows;
    for (int r = 1; r <= d.num_retro_years + 1; ++r)
        rows.push_back(row(summary.value_retro, r, d.num_years));
    std::vector<double> upper, lower;
    // The bounds come from the full fit alone, rows[0] with row 1 of the variance, computed before
    // any dividing.
    summary_bounds(summary.bounds, rows[0], row(summary.variance_retro, 1, d.num_years), upper,
                   lower);
    if (summary.divided) {
        // Every peel and both bounds are divided by the mean of the full fit, not by the mean of
        // each peel, so the peels stay comparable on one scale.
        const auto mean = usable_mean(rows[0]);
        for (auto& r : rows) divide(r, mean);
        divide(upper, mean), divide(lower, mean);
    }
    Range y;
    for (const auto& r : rows) y.add(r);
    y.add(upper), y.add(lower);
    const bool values = !y.empty();
    y = finish_range(y, LowerEnd::zero_or_padded);
    set_up(kit, xa, y, summary.titles, values);
    if (!values) return;
    draw_peels(kit, xa, rows);
    draw_bounds(kit, xa.x, upper, lower);
    finish(kit, d, xa, y);
}

}  // namespace

// Each public plot builds the description of its quantity and hands it to the shared standard or
// retrospective drawing routine. The summary-page flag only chooses between the quadrant and the
// whole surface.
void plot_year_effects(Kit& kit, const PlotData& d) {
    effect_plot(kit, d, year_effects(d));
}
void plot_age_effects(Kit& kit, const PlotData& d) {
    effect_plot(kit, d, age_effects(d));
}
void plot_cohort_effects(Kit& kit, const PlotData& d) {
    effect_plot(kit, d, cohort_effects(d));
}

void plot_mean_z(Kit& kit, const PlotData& d, bool summary_page) {
    summary_plot(kit, d, mean_z(d), summary_page);
}
void plot_ssb(Kit& kit, const PlotData& d, bool summary_page) {
    summary_plot(kit, d, ssb(d), summary_page);
}
void plot_tsb(Kit& kit, const PlotData& d, bool summary_page) {
    summary_plot(kit, d, tsb(d), summary_page);
}
void plot_recruitment(Kit& kit, const PlotData& d, bool summary_page) {
    summary_plot(kit, d, recruitment(d), summary_page);
}

void plot_retro_year_effects(Kit& kit, const PlotData& d) {
    retro_effect_plot(kit, d, year_effects(d));
}
void plot_retro_age_effects(Kit& kit, const PlotData& d) {
    retro_effect_plot(kit, d, age_effects(d));
}
void plot_retro_cohort_effects(Kit& kit, const PlotData& d) {
    retro_effect_plot(kit, d, cohort_effects(d));
}

void plot_retro_mean_z(Kit& kit, const PlotData& d, bool summary_page) {
    retro_summary_plot(kit, d, mean_z(d), summary_page);
}
void plot_retro_ssb(Kit& kit, const PlotData& d, bool summary_page) {
    retro_summary_plot(kit, d, ssb(d), summary_page);
}
void plot_retro_tsb(Kit& kit, const PlotData& d, bool summary_page) {
    retro_summary_plot(kit, d, tsb(d), summary_page);
}
void plot_retro_recruitment(Kit& kit, const PlotData& d, bool summary_page) {
    retro_summary_plot(kit, d, recruitment(d), summary_page);
}

}  // namespace kovra::plot
