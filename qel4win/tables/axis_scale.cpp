#include "tables/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qel {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
// The narrowest range of values of magnitude m is m·1e-9: its ticks then lie far enough
// apart that adding the interval to a tick always moves it on.
constexpr double kNarrowest = 1e-9;
// And no range is narrower than this, whatever its magnitude. The charts take no axis of
// 1e-12 or less (Qt Charts then falls back on the range of the points), and the smallest
// numbers (down to 5e-324) hold round intervals at best roughly, a fifth of them not at
// all: values below it are drawn near 0 on an axis that can show them.
constexpr double kNarrowestSpan = 1e-10;
constexpr double kTicksWanted = 5;

double finite(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -kLargest, kLargest);
}

// A round interval of at least `raw` (> 0).
double round_interval(double raw) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double f : {1.0, 2.0, 2.5, 5.0})
        if (f * magnitude >= raw) return f * magnitude;
    return 10 * magnitude;
}

// The same, for whole values: at least 1, and 5 in place of 2.5.
double whole_interval(double raw) {
    const double interval = round_interval(raw);
    if (interval < 1) return 1;
    return interval == 2.5 ? 5 : interval;
}

AxisScale with_ticks(double low, double high, double interval) {
    AxisScale s;
    s.min = low;
    s.max = high;
    s.tick_interval = interval;
    s.tick_anchor = std::ceil(low / interval) * interval;
    if (s.tick_anchor < low) s.tick_anchor += interval;
    if (s.tick_anchor == 0) s.tick_anchor = 0;  // not -0, which a label would show as "-0"
    // Quotients apart, so that no difference overflows.
    s.ticks = s.tick_anchor > high
                  ? 0
                  : static_cast<int>(std::floor(high / interval - s.tick_anchor / interval)) + 1;
    return s;
}

}  // namespace

AxisScale axis_over(double low, double high, AxisValues values) {
    low = finite(low);
    high = finite(high);
    if (low > high) std::swap(low, high);
    const bool whole = values == AxisValues::whole;
    if (whole) {
        low = std::floor(low);
        high = std::ceil(high);
    }
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    // Halves, so that no difference overflows.
    double half_span = high / 2 - low / 2;
    const double half_narrowest =
        magnitude > 0 ? std::max(magnitude * kNarrowest, kNarrowestSpan) / 2 : 0.5;
    if (low == high || half_span < half_narrowest) {
        const double middle = low / 2 + high / 2;
        half_span = std::max(half_narrowest, low == high ? 0.5 : 0.0);
        low = std::max(-kLargest, middle - half_span);
        high = std::min(kLargest, middle + half_span);
        half_span = high / 2 - low / 2;
    }
    const double raw = half_span / (kTicksWanted / 2);
    return with_ticks(low, high, whole ? whole_interval(raw) : round_interval(raw));
}

AxisScale axis_from_zero(double high) {
    high = finite(high);
    if (!(high > 0)) high = 1;
    high = std::max(high, kNarrowestSpan);
    const double interval = round_interval(high / kTicksWanted);
    double top = std::ceil(high / interval) * interval;
    if (!(top <= kLargest) || top < high) top = high;
    return with_ticks(0, top, interval);
}

AxisScale axis_with_zero(double low, double high) {
    low = finite(low);
    high = finite(high);
    if (low > high) std::swap(low, high);
    if (!(low < 0)) return axis_from_zero(high);
    high = std::max(high, 0.0);
    // Halves, so that no difference overflows.
    const double half_span = std::max(high / 2 - low / 2, kNarrowestSpan / 2);
    const double interval = round_interval(half_span / (kTicksWanted / 2));
    // Each end out to a tick, unless that lies beyond the finite values.
    double bottom = std::floor(low / interval) * interval;
    if (!(bottom >= -kLargest) || bottom > low) bottom = low;
    double top = std::ceil(high / interval) * interval;
    if (!(top <= kLargest) || top < high) top = high;
    // No narrower than the axis of the smallest values from 0 (its span is then far from
    // the largest values).
    if (top - bottom < kNarrowestSpan)
        bottom = top - std::ceil(kNarrowestSpan / interval) * interval;
    return with_ticks(bottom, top, interval);
}

}  // namespace qel
