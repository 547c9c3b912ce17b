// What every plot shares of its layout: the text sizes, the year labels and ticks under
// the frame (x_axis_ticks) and the graphics area of one panel of a grid of panels
// (multi_plot_settings).
#pragma once

#include <optional>

#include "picture/kit.h"

namespace kovra::plot {

using picture::Kit;
using picture::TextSize;

// Text sizes as fractions of the current graphics area.
inline constexpr TextSize kStandardText{0.013333, 0.04};               // titles and scales
inline constexpr TextSize kPointLabelText{0.0088886665, 0.026666665};  // labels at points
inline constexpr TextSize kPanelText{0.0199995, 0.06};                 // titles of a panel
inline constexpr TextSize kRegressionPanelText{0.02666, 0.08};         // age-regression panels

// Under the frame, for each whole value v = first .. first + n - 1 divisible by 5: v in
// 4 digits at (x of v, 10) and a tick from (x of v, 14) to (x of v, 15), in graphics units.
// On an axis so long that those labels would run into each other, only the values
// divisible by 10, 20, 50, 100, ... (the first of these whose labels stand apart) are
// labelled; every fifth value keeps its tick. Needs the data range set and user units
// 0..100.
void x_axis_ticks(Kit& kit, int n, int first);

// Rows and columns of a grid of panels.
struct PanelGrid {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const PanelGrid&, const PanelGrid&) = default;
};

// The grid for n panels (1..100): 1 x 1, 2 x 1 (stacked), 2 x 2, 2 x 3, 3 x 3, ..., 10 x 10;
// nothing outside 1..100.
std::optional<PanelGrid> grid_for(int n);

// The area of panel i (1-based, left to right along a row, rows from the top down) of a
// grid spread over the middle 90 % of the surface; an invalid area for an empty grid.
picture::Rect panel_area(PanelGrid grid, int i);

// Chooses the grid for n panels into `grid` (a count outside 1..100 keeps the grid it
// holds) and makes the area of panel i the current graphics area.
void multi_plot_settings(Kit& kit, PanelGrid& grid, int n, int i);

}  // namespace kovra::plot
