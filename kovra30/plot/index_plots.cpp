// The plots of the survey indices: the four time-series plots and the cohort plot.
#include <cmath>
#include <vector>

#include "plot/layout.h"
#include "plot/plots.h"
#include "plot/rules.h"

namespace kovra::plot {
namespace {

// One series' facts, for series s (1-based).
struct Series {
    // The series' ages are inclusive, so ages 2..5 give num_ages 4; a last_age below first_age
    // gives 0 or less.
    int first_age, last_age, first_year, num_years;
    int num_ages() const { return last_age - first_age + 1; }
};

// s counts from 1, so series 1 reads index 0 of each per-series vector of d.
Series series(const PlotData& d, int s) {
    const auto i = static_cast<std::size_t>(s - 1);
    return {d.survey_first_age.at(i), d.survey_last_age.at(i), d.survey_first_year.at(i),
            d.survey_num_years.at(i)};
}

// The choice one past the last series means all of them: with 3 surveys, index_choice 4 draws
// every series.
bool all_series(const PlotData& d, int index_choice) {
    return index_choice == d.num_surveys + 1;
}

// An age-by-year table of one series over the model window, indexed [a - 1][y - 1].
using Table = std::vector<std::vector<double>>;

Table series_table(const PlotData& d, int s) {
    // Covers every model age and year, not only those of the series; each cell starts as kMissing
    // and is then filled from d.survey.
    Table t(static_cast<std::size_t>(d.num_ages), std::vector<double>(d.num_years, kMissing));
    for (int a = 1; a <= d.num_ages; ++a)
        for (int y = 1; y <= d.num_years; ++y) t[a - 1][y - 1] = d.survey(s, a, y);
    return t;
}

// Each age divided by the mean of its present values. An age whose mean is 0 or below
// gives no usable values, so none of them is drawn.
void standardise_by_age(Table& t) {
    for (auto& row : t) {
        double sum = 0.0;
        int count = 0;
        for (double v : row)
            if (present(v)) sum += v, ++count;
        // A row without present values is left as it is, which also keeps a count of 0 out of the
        // division.
        if (count == 0) continue;
        // Example: the row 2, missing, 6 has mean 4 and becomes 0.5, missing, 1.5.
        const double mean = sum / count;
        for (double& v : row)
            if (present(v)) v = mean > 0.0 && std::isfinite(mean) ? v / mean : kMissing;
    }
}

// Natural logarithm; values of 0 and below are missing.
void take_logs(Table& t) {
    // Runs after standardisation, so a negative value left by a positive mean turns missing here:
    // in the row -1, 5 (mean 2), -1 becomes -0.5 and then missing.
    for (auto& row : t)
        for (double& v : row)
            if (present(v)) v = v > 0.0 ? std::log(v) : kMissing;
}

// year places a value at its survey year, year_class at that year minus its age.
enum class Axis { year_class, year };

// Selects one of the four time-series plots: the x axis, whether logs follow the standardisation,
// and the axis titles.
struct TimeSeries {
    Axis axis;
    bool log;
    const char* x_title;
    const char* y_title;
};

// x range and year labels of one series or of "All".
struct XAxis {
    Range range;
    // The count and first value handed to x_axis_ticks, which marks the multiples of 5 among them.
    int ticks_n, ticks_first;
};

XAxis time_series_x_axis(const PlotData& d, Axis axis, int s, bool all) {
    if (all) {
        if (axis == Axis::year_class) {
            const int first = d.model_first_year - d.num_ages - d.model_first_age;
            return {{double(first), double(d.model_first_year + d.num_years)},
                    d.num_years + d.num_ages,
                    first};
        }
        return {{double(d.model_first_year - 1), double(d.model_first_year + d.num_years)},
                d.num_years,
                d.model_first_year};
    }
    // A single series uses its own first year, years and ages in place of the model window.
    const Series r = series(d, s);
    if (axis == Axis::year_class) {
        const int first = r.first_year - r.num_ages() - r.first_age;
        return {
            {double(first), double(r.first_year + r.num_years)}, r.num_years + r.num_ages(), first};
    }
    return {
        {double(r.first_year - 1), double(r.first_year + r.num_years)}, r.num_years, r.first_year};
}

// The age lines of one series: black lines between neighbouring years, the age in red at
// every present value.
void age_rows(Kit& kit, const PlotData& d, const Table& t, Axis axis) {
    // The table is indexed by model age and year, so the x values and labels come from the model's
    // first age and year; a label is 1 digit wide up to age 9 and 2 after that.
    for (int a = 1; a <= d.num_ages; ++a) {
        const int age = d.model_first_age + a - 1;
        std::vector<double> x(static_cast<std::size_t>(d.num_years));
        for (int y = 1; y <= d.num_years; ++y)
            x[y - 1] = axis == Axis::year ? d.model_first_year + y - 1
                                          : (d.model_first_year + y - 1) - age;
        const auto& row = t[a - 1];
        kit.colour("Black");
        gap_lines(kit, x, row);
        kit.colour("Red");
        for (int y = 1; y <= d.num_years; ++y)
            if (present(row[y - 1]))
                kit.data_integer_text(x[y - 1], row[y - 1], age, age <= 9 ? 1 : 2);
        // Black is restored after the red labels, so the next row's lines use it.
        kit.colour("Black");
    }
}

bool has_values(const Table& t) {
    for (const auto& row : t)
        if (any_present(row)) return true;
    return false;
}

// The titles, with the numbers of the y axis where there are values.
void titles(Kit& kit, const char* x_title, const char* y_title, const std::string& title,
            bool values) {
    kit.x_axis_title(x_title);
    if (values) kit.y_axis_scale(picture::Scale::ticks_and_numbers);
    kit.y_axis_title(y_title);
    kit.plot_title(title);
}

// Every chosen series is standardised and, if asked, logged before drawing, so one y range covers
// them all. With All, the data area is set once before the panel loop and every panel shares it,
// while multi_plot_settings changes only the graphics area.
void time_series(Kit& kit, const PlotData& d, int index_choice, const TimeSeries& kind) {
    const bool all = all_series(d, index_choice);
    const int first_s = all ? 1 : index_choice;
    const int last_s = all ? d.num_surveys : index_choice;
    std::vector<Table> tables;
    Range y;
    for (int s = first_s; s <= last_s; ++s) {
        Table t = series_table(d, s);
        standardise_by_age(t);
        if (kind.log) take_logs(t);
        for (const auto& row : t) y.add(row);
        tables.push_back(std::move(t));
    }
    // LowerEnd::kept leaves the lowest value as the bottom of the axis and pads only the top.
    y = finish_range(y, LowerEnd::kept);

    start_plot(kit, kWholeSurface);
    if (all) {
        const XAxis x = time_series_x_axis(d, kind.axis, 0, true);
        kit.data_area(x.range.lo, y.lo, x.range.hi, y.hi);
        PanelGrid grid;
        for (int s = 1; s <= d.num_surveys; ++s) {
            multi_plot_settings(kit, grid, d.num_surveys, s);
            kit.text_font(kPanelText);
            kit.plot_frame();
            // Here tables holds series 1..num_surveys in order, hence tables[s - 1].
            const bool values = has_values(tables[s - 1]);
            titles(kit, kind.x_title, kind.y_title, d.name(s), values);
            if (!values) no_values(kit);
            // Standard text is restored before an empty panel is skipped, so the next panel starts
            // from it; the age labels of a panel are also drawn in it.
            kit.text_font(kStandardText);
            if (!values) continue;
            age_rows(kit, d, tables[s - 1], kind.axis);
            x_axis_ticks(kit, x.ticks_n, x.ticks_first);
        }
        return;
    }
    const XAxis x = time_series_x_axis(d, kind.axis, index_choice, false);
    kit.data_area(x.range.lo, y.lo, x.range.hi, y.hi);
    kit.plot_frame();
    // Only the chosen series was built, so its table is tables[0].
    const bool values = has_values(tables[0]);
    titles(kit, kind.x_title, kind.y_title, d.name(index_choice), values);
    if (!values) {
        no_values(kit);
        return;
    }
    kit.text_font(kPointLabelText);
    age_rows(kit, d, tables[0], kind.axis);
    kit.text_font(kStandardText);
    x_axis_ticks(kit, x.ticks_n, x.ticks_first);
}

// The cohorts of one series: x value and log index of the cell at series age j
// (0-based) of cohort c (0-based), missing where there is none.
struct Cohorts {
    int num_ages = 0, num_cohorts = 0;
    std::vector<double> x, log_index;  // [c * num_ages + j]
    // Both accessors read the flat layout c * num_ages + j, which keeps each cohort's ages next to
    // each other.
    double X(int j, int c) const { return x[static_cast<std::size_t>(c * num_ages + j)]; }
    double L(int j, int c) const { return log_index[static_cast<std::size_t>(c * num_ages + j)]; }
};

Cohorts cohorts(const PlotData& d, int s) {
    const Series r = series(d, s);
    Cohorts t;
    t.num_ages = r.num_ages();
    // Each diagonal of the age-by-year block is one cohort: 3 ages over 4 years give 3 + 4 - 1 = 6
    // cohorts.
    t.num_cohorts = t.num_ages + r.num_years - 1;
    // max(0, ...) keeps the size from going negative when num_ages or num_years is 0 or less.
    const auto size = static_cast<std::size_t>(std::max(0, t.num_ages * t.num_cohorts));
    t.x.assign(size, kMissing);
    t.log_index.assign(size, kMissing);
    for (int c = 1; c <= t.num_cohorts; ++c) {
        for (int j = 1; j <= t.num_ages; ++j) {
            // k is the series year of the cell. Cohort 1 meets the years only at the oldest age (j
            // = num_ages, k = 1), and the last cohort only at the youngest (j = 1, k = num_years).
            const int k = c - t.num_ages + j;
            if (k < 1 || k > r.num_years) continue;
            // The series age and year are moved into model indices, so a series that starts at age
            // 2, in a model that starts at age 1, reads model age index j + 1.
            const double v = d.survey(s, r.first_age - d.model_first_age + j,
                                      r.first_year - d.model_first_year + k);
            // Values of 0 and below stay missing, since they have no logarithm.
            if (!present(v) || v <= 0.0) continue;
            // The cohort's year class at the series' first age, plus one for each age.
            const auto i = static_cast<std::size_t>((c - 1) * t.num_ages + (j - 1));
            // This equals the cell's year minus the series' first age. Example: first year 2000,
            // first age 2 and 3 ages give 1998 for cohort 3 at age 1.
            t.x[i] = r.first_year - r.first_age - t.num_ages + c + j - 1;
            t.log_index[i] = std::log(v);
        }
    }
    return t;
}

// The caller sets the data area. The titles come before the values check, so an empty panel still
// carries them.
void draw_cohorts(Kit& kit, const PlotData& d, int s, const Cohorts& t) {
    const bool values = any_present(t.log_index);
    kit.plot_frame();
    kit.x_axis_title("Year");
    if (values) {
        kit.x_axis_scale(picture::Scale::numbers, picture::Steps::whole);
        kit.y_axis_scale(picture::Scale::ticks_and_numbers);
    }
    kit.y_axis_title("Log index");
    kit.plot_title(d.name(s) + ": log cohort abundance");
    kit.colour("Black");
    if (!values) {
        no_values(kit);
        return;
    }
    // The size is saved and restored at both exits, so the caller gets its font back after the
    // smaller point-label font.
    const TextSize titles_size = kit.text_size();
    kit.text_font(kPointLabelText);
    const int na = t.num_ages, nc = t.num_cohorts;
    if (na < 1 || nc < 1) {
        kit.text_font(titles_size);
        return;
    }
    // The first and the last cohort have one cell each: a marker.
    if (present(t.L(na - 1, 0)))
        kit.data_symbol(t.X(na - 1, 0), t.L(na - 1, 0), picture::kSymbolPlus);
    // Middle cohorts get solid segments between neighbouring ages where both ends are present; a
    // present cell with no present neighbour draws nothing.
    for (int c = 1; c + 1 < nc; ++c)
        for (int j = 0; j + 1 < na; ++j)
            if (present(t.L(j, c)) && present(t.L(j + 1, c)))
                kit.line(t.X(j, c), t.L(j, c), t.X(j + 1, c), t.L(j + 1, c));
    // With only one cohort, the first marker has already drawn its one cell, so nc > 1 avoids a
    // second marker.
    if (nc > 1 && present(t.L(0, nc - 1)))
        kit.data_symbol(t.X(0, nc - 1), t.L(0, nc - 1), picture::kSymbolPlus);
    kit.text_font(titles_size);
}

}  // namespace

// The four public time-series plots differ only in the TimeSeries they pass.
void plot_time_series_yearclass(Kit& kit, const PlotData& d, int index_choice) {
    time_series(kit, d, index_choice,
                {Axis::year_class, false, "Year-class", "Mean-standardised index"});
}

void plot_log_time_series_yearclass(Kit& kit, const PlotData& d, int index_choice) {
    time_series(kit, d, index_choice,
                {Axis::year_class, true, "Year-class", "Log mean-standardised index"});
}

void plot_time_series_year(Kit& kit, const PlotData& d, int index_choice) {
    time_series(kit, d, index_choice, {Axis::year, false, "Year", "Mean-standardised index"});
}

void plot_log_time_series_year(Kit& kit, const PlotData& d, int index_choice) {
    time_series(kit, d, index_choice, {Axis::year, true, "Year", "Log mean-standardised index"});
}

// With All, y spans the logs of every positive value of every series over the model window. x
// spans the model years minus the model's first age, with one unit of margin, and all panels share
// that one data area.
void plot_cohorts(Kit& kit, const PlotData& d, int index_choice) {
    Range y;
    Range x;
    if (all_series(d, index_choice)) {
        for (int s = 1; s <= d.num_surveys; ++s)
            for (int a = 1; a <= d.num_ages; ++a)
                for (int yr = 1; yr <= d.num_years; ++yr)
                    if (const double v = d.survey(s, a, yr); present(v) && v > 0.0)
                        y.add(std::log(v));
        x = {double(d.model_first_year - d.model_first_age - 1),
             double(d.model_first_year + d.num_years - d.model_first_age)};
        // LowerEnd::padded also moves the bottom below the lowest value.
        y = finish_range(y, LowerEnd::padded);
        start_plot(kit, kWholeSurface);
        kit.data_area(x.lo, y.lo, x.hi, y.hi);
        PanelGrid grid;
        for (int s = 1; s <= d.num_surveys; ++s) {
            multi_plot_settings(kit, grid, d.num_surveys, s);
            kit.text_font(kPanelText);
            draw_cohorts(kit, d, s, cohorts(d, s));
        }
        kit.text_font(kStandardText);
        return;
    }
    const int s = index_choice;
    const Cohorts t = cohorts(d, s);
    y.add(t.log_index);
    const Series r = series(d, s);
    // This matches the cohort x values, which run from first_year - first_age up to num_years - 1
    // beyond that, with one unit on either side.
    x = {double(r.first_year - r.first_age - 1), double(r.first_year + r.num_years - r.first_age)};
    y = finish_range(y, LowerEnd::padded);
    start_plot(kit, kWholeSurface);
    kit.data_area(x.lo, y.lo, x.hi, y.hi);
    draw_cohorts(kit, d, s, t);
}

}  // namespace kovra::plot
