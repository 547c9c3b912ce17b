/*
 * Shared drawing steps of the plots: start_plot resets the kit for one area, fit_notice and
 * no_values stand in for plots that cannot be drawn, and finish_range turns a collected Range into
 * axis limits. The line, marker and bound helpers draw series and skip missing values. Helpers
 * that change colour or line type set black and solid again before returning.
 */
#include "plot/rules.h"

#include <cmath>

#include "plot/layout.h"

namespace kovra::plot {

void start_plot(Kit& kit, const picture::Rect& area) {
    kit.area(area.x1, area.y1, area.x2, area.y2);
    kit.clear_area();
    kit.units(0.0, 0.0, 100.0, 100.0);
    kit.plot_margins(0.15, 0.15, 0.95, 0.85);
    kit.text_font(kStandardText);
    kit.colour("Black");
    kit.line_type(picture::kSolid);
}

void notice(Kit& kit, std::string_view text) {
    kit.text(50.0, 50.0, text);
}

void no_values(Kit& kit) {
    kit.colour("Black");
    kit.frame_text(kNoValues);
}

bool any_present(const std::vector<double>& values) {
    for (double v : values)
        if (present(v)) return true;
    return false;
}

bool fit_notice(Kit& kit, const PlotData& d, bool retrospective) {
    // This is checked before the retrospective test, so an unfitted model shows only this notice,
    // even on retrospective plots.
    if (!d.model_fitted) {
        notice(kit, kModelNotFitted);
        return true;
    }
    // No peel rows at all when the model window was too short for retrospective runs.
    if (retrospective && (!d.run_retro || d.num_retro_years < 0)) {
        notice(kit, kRetroNotRun);
        return true;
    }
    return false;
}

Range finish_range(Range r, LowerEnd lower) {
    // An empty Range still holds its starting lo 1e10 and hi -1e10, so it gets 0..1 as a usable
    // frame.
    if (r.empty()) return {0.0, 1.0};
    if (r.lo == r.hi) {
        // The range is widened around its single value: 5 gives 4.5..5.5, or 0..5.5 with
        // zero_or_padded, and 0 gives -0.5..0.5.
        const double half = r.lo == 0.0 ? 0.5 : 0.1 * std::fabs(r.lo);
        return {lower == LowerEnd::zero_or_padded && r.lo > 0.0 ? 0.0 : r.lo - half, r.hi + half};
    }
    const Range found = r;
    // For example, 2..10 gets hi 11, and lo stays 2 when kept, becomes 1.8 when padded, or 0 with
    // zero_or_padded.
    r.hi = found.hi + 0.1 * std::fabs(found.hi);
    switch (lower) {
        case LowerEnd::kept:
            break;
        case LowerEnd::padded:
            r.lo = found.lo - 0.1 * std::fabs(found.lo);
            break;
        case LowerEnd::zero_or_padded:
            r.lo = found.lo > 0.0 ? 0.0 : found.lo - 0.1 * std::fabs(found.lo);
            break;
    }
    // Both ends 0 after padding (values 0 and below only, the largest 0): still a range.
    if (r.lo == r.hi) r.hi = r.lo + 1.0;
    return r;
}

void gap_lines(Kit& kit, const std::vector<double>& x, const std::vector<double>& y) {
    // A missing value at either end drops the segment, so the line breaks there; x needs at least
    // as many entries as y.
    for (std::size_t i = 0; i + 1 < y.size(); ++i)
        if (present(y[i]) && present(y[i + 1])) kit.line(x[i], y[i], x[i + 1], y[i + 1]);
}

void value_markers(Kit& kit, const std::vector<double>& x, const std::vector<double>& y,
                   int palette) {
    kit.colour_number(palette);
    for (std::size_t i = 0; i < y.size(); ++i)
        if (present(y[i])) kit.data_symbol(x[i], y[i], picture::kSymbolPlus);
    kit.colour("Black");
}

void draw_bounds(Kit& kit, const std::vector<double>& x, const std::vector<double>& upper,
                 const std::vector<double>& lower) {
    kit.colour("Black");
    kit.line_type(picture::kDashed);
    gap_lines(kit, x, upper);
    gap_lines(kit, x, lower);
    kit.line_type(picture::kSolid);
    const std::size_t n = x.size();
    // A bound with no present neighbour gets no segment, so a marker keeps it visible.
    auto isolated = [n](const std::vector<double>& b, std::size_t i) {
        return present(b[i]) && (i == 0 || !present(b[i - 1])) &&
               (i + 1 == n || !present(b[i + 1]));
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (isolated(upper, i)) kit.data_symbol(x[i], upper[i], picture::kSymbolPlus);
        if (isolated(lower, i)) kit.data_symbol(x[i], lower[i], picture::kSymbolPlus);
    }
}

void zero_line(Kit& kit, const Range& x, const Range& y) {
    if (!(y.lo < 0.0)) return;
    kit.colour("Blue");
    kit.line(x.lo, 0.0, x.hi, 0.0);
    kit.colour("Black");
}

std::string integer_field(int value, int width) {
    // The sign counts toward the width: 12345 in width 4 gives "****", and 7 in width 3 gives "
    // 7".
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

}  // namespace kovra::plot
