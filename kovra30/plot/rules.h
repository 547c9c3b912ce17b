// The drawing rules the plots share: the start of a plot in its area, the notices, the
// data ranges, lines that break at missing values, bounds and the zero line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/missing.h"
#include "picture/kit.h"
#include "plot/plot_data.h"
#include "report/formats.h"

namespace kovra::plot {

using picture::Kit;

inline constexpr std::string_view kModelNotFitted = "Model not yet fitted.";
inline constexpr std::string_view kRetroNotRun = "Retrospective analyses not run.";
inline constexpr std::string_view kNotForAllSurveys = "Plot not suitable for multiple surveys";
inline constexpr std::string_view kNoValues = "No values to plot.";

inline bool present(double v) {
    return !is_missing(v);
}

// The whole drawing surface and the four quadrants of a summary page.
inline constexpr picture::Rect kWholeSurface{0.0, 0.0, 1.0, 1.0};
inline constexpr picture::Rect kUpperLeft{0.0, 0.5, 0.5, 1.0};
inline constexpr picture::Rect kUpperRight{0.5, 0.5, 1.0, 1.0};
inline constexpr picture::Rect kLowerLeft{0.0, 0.0, 0.5, 0.5};
inline constexpr picture::Rect kLowerRight{0.5, 0.0, 1.0, 0.5};

// Makes `area` the graphics area, clears it, sets user units 0..100, the standard text
// size, the default plot margins, black and solid lines: nothing of an earlier plot
// carries over.
void start_plot(Kit& kit, const picture::Rect& area);

// A notice in the middle of the current area.
void notice(Kit& kit, std::string_view text);

// The notice that stands in for a plot of fit results, if any: "Model not yet fitted."
// before the first standard analysis, then for retrospective plots "Retrospective
// analyses not run." when none were run. Written into the current area; true when the
// plot is not to be drawn.
bool fit_notice(Kit& kit, const PlotData& d, bool retrospective);

// What a plot or a panel with no value to draw shows in the middle of its frame, which
// stands with its titles but without numbers on its axes: "No values to plot." in black.
void no_values(Kit& kit);

// Whether any of the values is present.
bool any_present(const std::vector<double>& values);

// How the lower end of a data range is padded.
enum class LowerEnd {
    kept,            // the lowest value lies on the lower edge of the frame
    padded,          // a tenth of its size further out
    zero_or_padded,  // 0 when every value is positive, else padded
};

// A data range collected over present values.
struct Range {
    double lo = 1.0e10;
    double hi = -1.0e10;
    void add(double v) {
        if (!present(v)) return;
        if (v <= lo) lo = v;
        if (v >= hi) hi = v;
    }
    void add(const std::vector<double>& values) {
        for (double v : values) add(v);
    }
    bool empty() const { return lo > hi; }
};

// The range a plot shows: the upper end a tenth of its size further out, the lower end by
// `lower`, so that every value lies inside the frame whatever its sign. A range with no
// value becomes 0..1, and one of zero width is widened around its value.
Range finish_range(Range r, LowerEnd lower);

// Black (current colour) lines between neighbouring present values.
void gap_lines(Kit& kit, const std::vector<double>& x, const std::vector<double>& y);

// A marker (symbol 1) in `palette` colour at every present value; the colour is black
// again afterwards.
void value_markers(Kit& kit, const std::vector<double>& x, const std::vector<double>& y,
                   int palette);

// Bounds in black: dashed segments between neighbouring present bounds, then a marker at
// each present bound with no present neighbour; solid lines again afterwards.
void draw_bounds(Kit& kit, const std::vector<double>& x, const std::vector<double>& upper,
                 const std::vector<double>& lower);

// The blue zero line across the frame when the range reaches below 0; black afterwards.
void zero_line(Kit& kit, const Range& x, const Range& y);

// Fixed-width integer field as a Fortran edit descriptor "(iN)" writes it: right-aligned,
// N asterisks when it does not fit.
std::string integer_field(int value, int width);

}  // namespace kovra::plot
