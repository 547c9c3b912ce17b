#include "tables/axis_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace qel {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLeast = std::numeric_limits<double>::denorm_min();
constexpr double kSmallestNormal = std::numeric_limits<double>::min();
const double kNaN = std::nan("");

// What every scale must be: a finite, non-empty range holding its ticks, at most
// kMaxAxisTicks of them and at least two for a range wider than a tick, each tick a step
// that moves on from the one before.
void expect_sound(const AxisScale& s, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(std::isfinite(s.min) && std::isfinite(s.max));
    ASSERT_LT(s.min, s.max);
    ASSERT_TRUE(std::isfinite(s.tick_interval) && s.tick_interval > 0);
    EXPECT_GE(s.tick_anchor, s.min);
    EXPECT_LT(s.tick_anchor - s.tick_interval, s.min);
    EXPECT_GE(s.ticks, 1);
    EXPECT_LE(s.ticks, kMaxAxisTicks);
    // The ticks as a chart counts them: from the anchor by the interval up to max.
    int counted = 0;
    for (double v = s.tick_anchor; v <= s.max && counted <= kMaxAxisTicks; ++counted) {
        const double next = v + s.tick_interval;
        ASSERT_GT(next, v);
        v = next;
    }
    // Added up tick by tick, the last may fall just beyond max.
    EXPECT_NEAR(counted, s.ticks, 1);
    EXPECT_LE(counted, kMaxAxisTicks);
    // The interval is 1, 2, 2.5 or 5 times a power of ten.
    const double mantissa =
        s.tick_interval / std::pow(10.0, std::floor(std::log10(s.tick_interval)));
    bool round = false;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) round = round || std::fabs(mantissa - f) < 1e-9;
    EXPECT_TRUE(round) << s.tick_interval;
}

std::string describe(double low, double high) {
    std::ostringstream out;
    out << low << " .. " << high;
    return out.str();
}

// A sound scale over whole values: its ticks on whole numbers, at least 1 apart, never
// 2.5 apart.
void expect_whole(const AxisScale& s, const std::string& what) {
    expect_sound(s, what);
    SCOPED_TRACE(what);
    EXPECT_EQ(s.tick_anchor, std::floor(s.tick_anchor)) << s.tick_anchor;
    EXPECT_GE(s.tick_interval, 1);
    EXPECT_EQ(s.tick_interval, std::floor(s.tick_interval)) << s.tick_interval;
}

TEST(AxisScale, EveryRangeHasAFewRoundTicks) {
    const double values[] = {0, 1e-300, 1e-6, 0.001, 0.3, 1, 7, 999.5, 1000, 1e6, 1e9, 1e15, 1e300,
                             kLargest, -1e-6, -1, -1e9, -1e-300, -kLargest, kInf, -kInf, kNaN,
                             // The smallest numbers, below the normal ones.
                             kLeast, 1e-323, 1e-320, 1e-310, kSmallestNormal, -kLeast, -1e-320};
    for (double low : values)
        for (double high : values) {
            expect_sound(axis_over(low, high), "over " + describe(low, high));
            expect_whole(axis_over(low, high, AxisValues::whole), "whole " + describe(low, high));
            expect_sound(axis_with_zero(low, high), "with zero " + describe(low, high));
            if (low == values[0])
                expect_sound(axis_from_zero(high), "from zero to " + describe(0, high));
        }
    // Ranges too narrow for a double to tell their ticks apart.
    for (double v : {1e9, 1e17, 1e300, -1e200, kLeast, 1e-310, kSmallestNormal, -1e-300}) {
        expect_sound(axis_over(v, std::nextafter(v, kInf)), "narrow at " + describe(v, v));
        expect_whole(axis_over(v, std::nextafter(v, kInf), AxisValues::whole),
                     "whole, narrow at " + describe(v, v));
    }
}

TEST(AxisScale, RangesKeepTheirEnds) {
    struct Case {
        double low, high;
        AxisScale expected;
    };
    const Case cases[] = {
        {0, 1, {0, 1, 0, 0.2, 6}},       {0, 1.1, {0, 1.1, 0, 0.25, 5}},
        {1.1, 0, {0, 1.1, 0, 0.25, 5}},  // either order
        {1, 20, {1, 20, 5, 5, 4}},       {-3, 1e9, {-3, 1e9, 0, 2.5e8, 5}},
        {5, 5, {4.5, 5.5, 4.6, 0.2, 5}},  // equal values: a unit around them
        {kNaN, 2, {0, 2, 0, 0.5, 5}},
    };
    for (const Case& c : cases) {
        const AxisScale s = axis_over(c.low, c.high);
        SCOPED_TRACE(describe(c.low, c.high));
        EXPECT_EQ(s.min, c.expected.min);
        EXPECT_EQ(s.max, c.expected.max);
        EXPECT_NEAR(s.tick_anchor, c.expected.tick_anchor, 1e-12);
        EXPECT_EQ(s.tick_interval, c.expected.tick_interval);
        EXPECT_EQ(s.ticks, c.expected.ticks);
    }
}

// Whole values (classes, ages, years) have ticks on whole numbers: a few of them at 1, 2
// or 5 times a power of ten, or at 25 times one, as other values, but never closer than 1
// or at 2.5.
TEST(AxisScale, WholeValuesHaveWholeTicks) {
    struct Case {
        double low, high;
        AxisScale expected;
    };
    const Case cases[] = {
        {0, 2, {0, 2, 0, 1, 3}},  // not 0.5 apart
        {2, 0, {0, 2, 0, 1, 3}},  // either order
        {0, 1, {0, 1, 0, 1, 2}},
        {5, 5, {4.5, 5.5, 5, 1, 1}},  // one class: a unit around it
        {-0.0, 2, {0, 2, 0, 1, 3}},   // its first tick 0, not -0
        {-0.5, 0.5, {-1, 1, -1, 1, 3}},
        {10000, 10002, {10000, 10002, 10000, 1, 3}},
        {0, 12, {0, 12, 0, 5, 3}},     // not 2.5 apart
        {0, 125, {0, 125, 0, 25, 6}},  // 25 is whole
        {6, 84, {6, 84, 20, 20, 4}},   // as any values
        {1.5, 2.5, {1, 3, 1, 1, 3}},   // ends out to whole numbers
        {0.2, 0.4, {0, 1, 0, 1, 2}},
        {-3.5, -1.2, {-4, -1, -4, 1, 4}},
        {1e12, 1e12, {1e12 - 500, 1e12 + 500, 1e12 - 400, 200, 5}},
    };
    for (const Case& c : cases) {
        const AxisScale s = axis_over(c.low, c.high, AxisValues::whole);
        SCOPED_TRACE(describe(c.low, c.high));
        EXPECT_EQ(s.min, c.expected.min);
        EXPECT_EQ(s.max, c.expected.max);
        EXPECT_EQ(s.tick_anchor, c.expected.tick_anchor);
        if (s.tick_anchor == 0) {
            EXPECT_FALSE(std::signbit(s.tick_anchor));
        }
        EXPECT_EQ(s.tick_interval, c.expected.tick_interval);
        EXPECT_EQ(s.ticks, c.expected.ticks);
        expect_whole(s, describe(c.low, c.high));
    }
}

TEST(AxisScale, FromZeroUpToARoundTick) {
    struct Case {
        double high, max, interval;
    };
    const Case cases[] = {
        {1, 1, 0.2},
        {1000, 1000, 200},
        {1001, 1250, 250},
        {0.000013, 0.000015, 0.000005},
        {0, 1, 0.2},
        {-5, 1, 0.2},
        {kNaN, 1, 0.2},
        {3.2e9, 4e9, 1e9},
        {kLargest, kLargest, 5e307},
        {kInf, kLargest, 5e307},
        // Below 1e-10, the axis of 1e-10 (whose fifth is just above 2e-11 in a double).
        {1e-323, 1.25e-10, 2.5e-11},
        {3e-11, 1.25e-10, 2.5e-11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        const AxisScale s = axis_from_zero(c.high);
        EXPECT_EQ(s.min, 0);
        EXPECT_DOUBLE_EQ(s.max, c.max);
        EXPECT_DOUBLE_EQ(s.tick_interval, c.interval);
        EXPECT_EQ(s.tick_anchor, 0);
    }
}

// Values below 0 take the axis down to a round tick at or below the lowest, and 0 stays on
// it; values all at or above 0 keep the axis from 0.
TEST(AxisScale, WithZeroReachesBelowTheLowestValue) {
    struct Case {
        double low, high;
        double min, max, interval;
    };
    const Case cases[] = {
        {0, 1, 0, 1, 0.2},
        {2, 1000, 0, 1000, 200},
        {1001, 3, 0, 1250, 250},
        {-1, 1, -1, 1, 0.5},
        {-0.3, 2, -0.5, 2, 0.5},
        {2, -0.3, -0.5, 2, 0.5},  // either order
        {-7, -3, -8, 0, 2},       // all below 0: up to 0
        {-1001, -1000, -1250, 0, 250},
        {-0.013, 0.0021, -0.015, 0.005, 0.005},
        {kNaN, -2, -2, 0, 0.5},
        {-kInf, 1, -kLargest, 5e307, 5e307},
        {-1e-300, 0, -1.25e-10, 0, 2.5e-11},  // the narrowest axis, as from 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.low, c.high));
        const AxisScale s = axis_with_zero(c.low, c.high);
        EXPECT_DOUBLE_EQ(s.min, c.min);
        EXPECT_DOUBLE_EQ(s.max, c.max);
        EXPECT_DOUBLE_EQ(s.tick_interval, c.interval);
        EXPECT_LE(s.min, std::fmax(std::fmin(c.low, 0), -kLargest));
        // 0 is a tick.
        const double zeroth = -s.tick_anchor / s.tick_interval;
        EXPECT_NEAR(zeroth, std::round(zeroth), 1e-9);
    }
}

}  // namespace
}  // namespace qel
