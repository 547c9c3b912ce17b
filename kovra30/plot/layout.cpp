/*
 * Places the year labels and ticks under a plot frame and lays panels out in a grid. x_axis_ticks
 * measures the widest label among the multiples of 5 and converts one data unit into graphics
 * units. It then takes the first step of kLabelSteps whose labels stay half a character width
 * apart. multi_plot_settings looks up rows and columns with grid_for and makes panel_area's
 * rectangle the kit's current graphics area.
 */
#include "plot/layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kovra::plot {

namespace {

// Steps between labelled values: every fifth value, or fewer where the labels of every
// fifth would run into each other on a long axis.
constexpr std::array<int, 12> kLabelSteps = {5,   10,   20,   50,   100,   200,
                                             500, 1000, 2000, 5000, 10000, 20000};
constexpr int kLabelDigits = 4;
// The least room between two neighbouring labels, in mean character widths.
constexpr double kLabelGap = 0.5;

bool divisible(int v, int step) {
    return v % step == 0;
}

}  // namespace

void x_axis_ticks(Kit& kit, int n, int first) {
    double widest = 0.0;
    for (int v = first; v < first + n; ++v)
        if (divisible(v, 5)) widest = std::max(widest, kit.integer_text_width(v, kLabelDigits));
    const double per_value =
        std::abs(kit.plot_to_graphics(1.0, 1.0).x - kit.plot_to_graphics(0.0, 1.0).x);
    // If no step is wide enough, the largest one, 20000, is used.
    int label_step = kLabelSteps.back();
    for (int step : kLabelSteps)
        if (step * per_value >= widest + kLabelGap * kit.char_width()) {
            label_step = step;
            break;
        }
    for (int v = first; v < first + n; ++v) {
        if (!divisible(v, 5)) continue;
        const double gx = kit.plot_to_graphics(v, 1.0).x;
        // Every step in kLabelSteps is a multiple of 5, so each label sits on a tick.
        if (divisible(v, label_step)) kit.integer_text(gx, 10.0, v, kLabelDigits);
        kit.polyline({{gx, 14.0}, {gx, 15.0}});
    }
}

std::optional<PanelGrid> grid_for(int n) {
    struct Row {
        int up_to, rows, columns;
    };
    static constexpr std::array<Row, 19> table{{
        {1, 1, 1},  {2, 2, 1},  {4, 2, 2},  {6, 2, 3},   {9, 3, 3},     {12, 3, 4}, {16, 4, 4},
        {20, 5, 4}, {25, 5, 5}, {30, 5, 6}, {36, 6, 6},  {42, 6, 7},    {49, 7, 7}, {56, 7, 8},
        {64, 8, 8}, {72, 8, 9}, {81, 9, 9}, {90, 9, 10}, {100, 10, 10},
    }};
    if (n < 1) return std::nullopt;
    // The first row whose up_to reaches n is used: 7 panels get 3 x 3.
    for (const auto& r : table)
        if (n <= r.up_to) return PanelGrid{r.rows, r.columns};
    return std::nullopt;
}

picture::Rect panel_area(PanelGrid grid, int i) {
    if (grid.rows < 1 || grid.columns < 1) return {0.0, 0.0, 0.0, 0.0};
    const double r = grid.rows, c = grid.columns;
    // m is the column and k the row counted from the top, and y is flipped so that row 0 is
    // highest. For a 2 x 2 grid, panel 3 gives m 0 and k 1, so both x and y map 0..0.5 to
    // 0.05..0.5.
    const int m = (i - 1) % grid.columns;
    const int k = (i - 1) / grid.columns;
    auto shrink = [](double v) { return 0.05 + 0.9 * v; };
    return {shrink(m / c), shrink((r - k - 1) / r), shrink((m + 1) / c), shrink((r - k) / r)};
}

void multi_plot_settings(Kit& kit, PanelGrid& grid, int n, int i) {
    // A default PanelGrid is 0 x 0, so a first call with n outside 1..100 yields the empty area.
    if (const auto g = grid_for(n)) grid = *g;
    const picture::Rect a = panel_area(grid, i);
    kit.area(a.x1, a.y1, a.x2, a.y2);
}

}  // namespace kovra::plot
