#include "plot/layout.h"

#include <array>

namespace kovra::plot {

void x_axis_ticks(Kit& kit, int n, int first) {
    for (int v = first; v < first + n; ++v) {
        if (v % 5 != 0) continue;
        const double gx = kit.plot_to_graphics(v, 1.0).x;
        kit.integer_text(gx, 10.0, v, 4);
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
    for (const auto& r : table)
        if (n <= r.up_to) return PanelGrid{r.rows, r.columns};
    return std::nullopt;
}

picture::Rect panel_area(PanelGrid grid, int i) {
    if (grid.rows < 1 || grid.columns < 1) return {0.0, 0.0, 0.0, 0.0};
    const double r = grid.rows, c = grid.columns;
    const int m = (i - 1) % grid.columns;
    const int k = (i - 1) / grid.columns;
    auto shrink = [](double v) { return 0.05 + 0.9 * v; };
    return {shrink(m / c), shrink((r - k - 1) / r), shrink((m + 1) / c), shrink((r - k) / r)};
}

void multi_plot_settings(Kit& kit, PanelGrid& grid, int n, int i) {
    if (const auto g = grid_for(n)) grid = *g;
    const picture::Rect a = panel_area(grid, i);
    kit.area(a.x1, a.y1, a.x2, a.y2);
}

}  // namespace kovra::plot
