// The scale of a chart's value axis: its range and its ticks at round values (1, 2, 2.5
// or 5 times a power of ten), about five of them whatever the range. A chart sets the
// range and the ticks of an axis together from one scale, so that no axis is ever drawn
// with the ticks of another range.
//
// Any pair of values gives a scale with a range that is finite and not empty and at most
// kMaxAxisTicks ticks: values that are not numbers are left out, infinities stand for the
// largest finite values, and a range too narrow to tell its ends apart in a double (equal
// values, or 1e9 and 1e9 + 1e-6) or narrower than 1e-10 is widened around its middle.
#pragma once

namespace qel {

inline constexpr int kMaxAxisTicks = 12;

struct AxisScale {
    double min = 0;
    double max = 1;
    double tick_anchor = 0;    // the first tick at or above min, a multiple of the interval
    double tick_interval = 1;  // between two ticks
    int ticks = 0;             // ticks from the anchor up to max

    friend bool operator==(const AxisScale&, const AxisScale&) = default;
};

// What the values along an axis are: any number, or whole numbers by their nature
// (classes with whole limits, ages, years), between which the axis has nothing to show.
enum class AxisValues { any, whole };

// From `low` to `high` as they are (in either order), widened only when too narrow. Over
// whole values `low` is taken down and `high` up to a whole number first, and the ticks
// lie on whole numbers, at least 1 apart: 1, 2 or 5 times a power of ten, or 2.5 times
// one from 10 on.
AxisScale axis_over(double low, double high, AxisValues values = AxisValues::any);

// From 0 to the first tick at or above `high`: the left axis of the graph assistant. A
// `high` that is not above 0 gives the axis from 0 to 1, one below 1e-10 the axis from 0
// to 1e-10.
AxisScale axis_from_zero(double high);

// The left axis of a chart of values from `low` to `high` (in either order): from 0, or
// from the first tick at or below `low` when that is below 0, to the first tick at or
// above `high`, or to 0 when every value is below it. Values that are all at or above 0
// give axis_from_zero(high).
AxisScale axis_with_zero(double low, double high);

}  // namespace qel
