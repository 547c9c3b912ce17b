// The scatterplots of the regressions between ages and the residual plot.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "plot/layout.h"
#include "plot/plots.h"
#include "plot/rules.h"

namespace kovra::plot {
namespace {

// Residual line colours by model age, as palette numbers: red, orange, yellow-green,
// green, spring green, cyan, azure, blue, violet, magenta, and round again.
constexpr std::array<int, 10> kResidualAgeColours{31, 47, 79, 95, 111, 127, 143, 159, 175, 191};

int residual_age_colour(int age_index) {
    return kResidualAgeColours[static_cast<std::size_t>((age_index - 1) % 10)];
}

// The range of present values, a tenth of its width further out on both sides; a range
// of zero width is widened around its value, an empty one is 0..1.
Range padded_by_width(Range r) {
    if (r.empty()) return {0.0, 1.0};
    const double pad = std::fabs(r.hi - r.lo) / 10.0;
    r.lo -= pad, r.hi += pad;
    if (r.lo == r.hi) r.lo -= 0.5, r.hi += 0.5;
    return r;
}

std::string age_axis_title(int age) {
    return "Log index at age " + std::string(trim_right(integer_field(age, 2)));
}

// The smallest height of the numbers and titles of the regression panels, as a share of
// the picture's height: 11 pixels in the 800 of a saved bitmap (digits 8 pixels tall), 8
// in the window's picture at its first size.
constexpr double kLegibleHeight = 0.0135;

// A text size of a regression panel, made larger where the panel is so small that the
// text would be hard to read: its height at least kLegibleHeight of the picture's, but
// never more than `most` of the panel's. Width and height grow together, so the glyphs
// keep their shape.
TextSize legible(TextSize size, const picture::Rect& panel, double most) {
    const double panel_height = panel.y2 - panel.y1;
    double factor = kLegibleHeight / (size.height * panel_height);
    factor = std::min(factor, most / size.height);
    factor = std::max(factor, 1.0);
    return {size.width * factor, size.height * factor};
}

void regression_panel(Kit& kit, const PlotData& d, const std::vector<std::vector<double>>& L,
                      const AgeRegression& reg, int ax, int ay) {
    const int lag = ay - ax;
    // The page's many small panels: numbers and axis titles at a legible size, and the
    // frame drawn in where they leave room, so that none of them covers another.
    const TextSize numbers = legible(kStandardText, kit.current_area(), 0.12);
    const TextSize titles = legible(kRegressionPanelText, kit.current_area(), 0.13);
    bool points = false;
    for (int k = 1; k <= d.num_years - lag; ++k)
        points = points || (present(L[ax - 1][k - 1]) && present(L[ay - 1][k + lag - 1]));
    bool line = false;
    for (int k = 0; k < kRegressionPoints; ++k) line = line || present(reg.x_values[k]);
    const bool values = points || line;
    kit.fit_margins(numbers, titles);
    kit.plot_frame();
    kit.text_font(numbers);
    if (values) {
        kit.x_axis_scale(picture::Scale::numbers);
        kit.y_axis_scale(picture::Scale::numbers);
    }
    kit.colour("Black");
    kit.line_type(picture::kSolid);
    kit.text_font(titles);
    kit.x_axis_title(age_axis_title(d.model_first_age + ax - 1));
    kit.y_axis_title(age_axis_title(d.model_first_age + ay - 1));
    if (!values) {
        kit.text_font(numbers);
        no_values(kit);
        kit.text_font(kStandardText);
        return;
    }
    kit.text_font(kStandardText);
    for (int k = 1; k <= d.num_years - lag; ++k) {
        const double x = L[ax - 1][k - 1], y = L[ay - 1][k + lag - 1];
        if (present(x) && present(y)) kit.data_symbol(x, y, picture::kSymbolDot);
    }
    struct Row {
        double x, fitted, lower, upper;
    };
    std::vector<Row> rows;
    for (int k = 0; k < kRegressionPoints; ++k)
        if (present(reg.x_values[k]))
            rows.push_back(
                {reg.x_values[k], reg.fitted_values[k], reg.lower_bound[k], reg.upper_bound[k]});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.x < b.x; });
    std::vector<double> x, fitted, lower, upper;
    for (const auto& r : rows) {
        x.push_back(r.x), fitted.push_back(r.fitted);
        lower.push_back(r.lower), upper.push_back(r.upper);
    }
    kit.data_set_style({picture::kRed, std::nullopt, picture::kSymbolPlus});
    kit.draw_data_set(x, upper);
    kit.data_set_style({picture::kBlue, std::nullopt, picture::kSymbolPlus});
    kit.draw_data_set(x, fitted);
    kit.data_set_style({picture::kRed, std::nullopt, picture::kSymbolPlus});
    kit.draw_data_set(x, lower);
}

void residual_rows(Kit& kit, const PlotData& d, int s) {
    for (int a = 1; a <= d.num_ages; ++a) {
        kit.colour_number(residual_age_colour(a));
        std::vector<double> x, r;
        for (int y = 1; y <= d.num_years; ++y) {
            x.push_back(d.model_first_year + y - 1);
            r.push_back(d.residuals(s, a, y));
        }
        gap_lines(kit, x, r);
        const int age = d.model_first_age + a - 1;
        for (std::size_t i = 0; i < r.size(); ++i)
            if (present(r[i])) kit.data_integer_text(x[i], r[i], age, age <= 9 ? 1 : 2);
    }
    kit.colour("Black");
}

// The residuals of series s in the model window.
std::vector<double> series_residuals(const PlotData& d, int s) {
    std::vector<double> r;
    for (int a = 1; a <= d.num_ages; ++a)
        for (int y = 1; y <= d.num_years; ++y) r.push_back(d.residuals(s, a, y));
    return r;
}

// The titles, with the numbers of the y axis where there are values.
void residual_titles(Kit& kit, const std::string& name, bool values) {
    kit.x_axis_title("Year");
    if (values) kit.y_axis_scale(picture::Scale::ticks_and_numbers);
    kit.y_axis_title("Log residual");
    kit.plot_title(name);
}

}  // namespace

void plot_age_regressions(Kit& kit, const PlotData& d, int index_choice) {
    start_plot(kit, kWholeSurface);
    if (index_choice == d.num_surveys + 1) {
        notice(kit, kNotForAllSurveys);
        return;
    }
    const int s = index_choice, na = d.num_ages;
    std::vector<std::vector<double>> L(static_cast<std::size_t>(na),
                                       std::vector<double>(static_cast<std::size_t>(d.num_years)));
    for (int a = 1; a <= na; ++a)
        for (int y = 1; y <= d.num_years; ++y) {
            const double v = d.survey(s, a, y);
            L[a - 1][y - 1] = present(v) && v > 0.0 ? std::log(v) : kMissing;
        }
    // One row of the grid per younger age, one column per older age: a square grid of
    // (na - 1) x (na - 1) cells, whose cells on and above the diagonal hold panels.
    const int cells = (na - 1) * (na - 1);
    PanelGrid grid{na - 1, na - 1};
    int p = 0;
    for (int ax = 1; ax <= na - 1; ++ax) {
        for (int ay = 2; ay <= na; ++ay) {
            Range y, x;
            for (int yr = 0; yr < d.num_years; ++yr) y.add(L[ay - 1][yr]), x.add(L[ax - 1][yr]);
            y = padded_by_width(y);
            x = padded_by_width(x);
            const AgeRegression& reg = d.age_regressions(s, ay, ax);
            if (ay > ax) {
                for (int k = 0; k < kRegressionPoints; ++k) {
                    if (!present(reg.x_values[k])) continue;
                    y.hi = std::max(y.hi, reg.upper_bound[k]);
                    y.lo = std::min(y.lo, reg.lower_bound[k]);
                }
            }
            kit.data_area(x.lo, y.lo, x.hi, y.hi);
            ++p;
            if (cells <= 100) {
                multi_plot_settings(kit, grid, cells, p);
            } else {
                // Beyond the largest grid of the panel layout: the square grid itself.
                const picture::Rect a = panel_area(grid, p);
                kit.area(a.x1, a.y1, a.x2, a.y2);
            }
            if (ay > ax) regression_panel(kit, d, L, reg, ax, ay);
        }
    }
    kit.area(0.0, 0.0, 1.0, 1.0);
    kit.plot_margins(0.15, 0.15, 0.95, 0.85);
    kit.text_font(kStandardText);
    kit.colour("Black");
    kit.text(50.0, 97.5, d.name(s) + ": Comparative scatterplots at age");
}

void plot_residuals(Kit& kit, const PlotData& d, int index_choice) {
    start_plot(kit, kWholeSurface);
    if (fit_notice(kit, d, false)) return;
    const bool all = index_choice == d.num_surveys + 1;
    const int first_s = all ? 1 : index_choice, last_s = all ? d.num_surveys : index_choice;
    Range y;
    for (int s = first_s; s <= last_s; ++s)
        for (int a = 1; a <= d.num_ages; ++a)
            for (int yr = 1; yr <= d.num_years; ++yr) y.add(d.residuals(s, a, yr));
    y = finish_range(y, LowerEnd::padded);
    if (all) {
        const Range x{double(d.model_first_year - 1), double(d.model_first_year + d.num_years)};
        kit.data_area(x.lo, y.lo, x.hi, y.hi);
        PanelGrid grid;
        for (int s = 1; s <= d.num_surveys; ++s) {
            multi_plot_settings(kit, grid, d.num_surveys, s);
            kit.text_font(kPanelText);
            kit.plot_frame();
            const bool values = any_present(series_residuals(d, s));
            residual_titles(kit, d.name(s), values);
            if (!values) no_values(kit);
            kit.text_font(kStandardText);
            if (!values) continue;
            residual_rows(kit, d, s);
            x_axis_ticks(kit, d.num_years, d.model_first_year);
            kit.line(x.lo, 0.0, x.hi, 0.0);
        }
        return;
    }
    const int s = index_choice;
    const int fy = d.survey_first_year.at(static_cast<std::size_t>(s - 1));
    const int ny = d.survey_num_years.at(static_cast<std::size_t>(s - 1));
    const Range x{double(fy - 1), double(fy + ny)};
    kit.data_area(x.lo, y.lo, x.hi, y.hi);
    kit.plot_frame();
    const bool values = any_present(series_residuals(d, s));
    residual_titles(kit, d.name(s), values);
    if (!values) {
        no_values(kit);
        return;
    }
    kit.text_font(kPointLabelText);
    residual_rows(kit, d, s);
    kit.text_font(kStandardText);
    x_axis_ticks(kit, ny, fy);
    kit.line(x.lo, 0.0, x.hi, 0.0);
}

}  // namespace kovra::plot
