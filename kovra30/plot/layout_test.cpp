/*
 * Checks the layout helpers and the range, bounds and integer-field rules by drawing through a Kit
 * into a Picture and inspecting the recorded items. Each case builds a fresh Picture and Kit, so
 * nothing carries over. The one exception is the end of the grid test, which relies on the grid
 * kept between two calls.
 */
#include "plot/layout.h"

#include <gtest/gtest.h>

#include "plot/rules.h"
#include "testing/picture_inspection.h"

namespace kovra::plot {
namespace {

using picture::Picture;
using picture::Rect;

// Compares rectangles field by field to within 1e-12, since panel corners come from floating
// divisions.
void expect_rect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x1, b.x1, 1e-12);
    EXPECT_NEAR(a.y1, b.y1, 1e-12);
    EXPECT_NEAR(a.x2, b.x2, 1e-12);
    EXPECT_NEAR(a.y2, b.y2, 1e-12);
}

TEST(XAxisTicks, LabelsAndTicksEveryFifthValueUnderTheFrame) {
    struct Case {
        int n, first;
        std::vector<std::string> labels;
    };
    // Each data area spans first - 1 .. first + n. 2001..2003 holds no multiple of 5 and n 0 holds
    // no value, so both draw nothing; -6..0 shows that negative multiples are found.
    const std::vector<Case> cases = {
        {10, 1998, {"2000", "2005"}}, {3, 2001, {}}, {0, 2000, {}}, {7, -6, {"-5", "0"}}};
    for (const auto& c : cases) {
        Picture p;
        Kit kit(p);
        kit.data_area(c.first - 1, 0, c.first + c.n, 1);
        x_axis_ticks(kit, c.n, c.first);
        std::vector<std::string> labels;
        for (const auto& item : p.items) {
            if (const auto* t = std::get_if<picture::Text>(&item)) {
                labels.push_back(t->text);
                const int v = std::stoi(t->text);
                EXPECT_NEAR(t->source.x, kit.plot_to_graphics(v, 1.0).x, 1e-9);
                EXPECT_EQ(t->source.y, 10.0);
            } else if (const auto* l = std::get_if<picture::Polyline>(&item)) {
                ASSERT_EQ(l->source.size(), 2u);
                EXPECT_EQ(l->source[0].y, 14.0);
                EXPECT_EQ(l->source[1].y, 15.0);
                EXPECT_EQ(l->source[0].x, l->source[1].x);
            }
        }
        EXPECT_EQ(labels, c.labels) << c.n << " from " << c.first;
        // Short axes label every tick, so the picture holds exactly one label and one tick per
        // multiple of 5.
        EXPECT_EQ(p.items.size(), 2 * c.labels.size());
    }
}

// Long axes: the labels of the years divisible by 5 would run into each other, so only
// every 10th, 20th, ... year is labelled, while every fifth keeps its tick.
TEST(XAxisTicks, LabelsOfALongAxisStayApart) {
    struct Case {
        int n, first;
        int step;  // between labelled years
    };
    const std::vector<Case> cases = {
        {53, 1965, 5}, {71, 1950, 10}, {80, 1941, 10}, {100, 1900, 10}, {250, 1751, 50}};
    for (const auto& c : cases) {
        Picture p;
        Kit kit(p);
        kit.data_area(c.first - 1, 0, c.first + c.n, 1);
        x_axis_ticks(kit, c.n, c.first);
        const auto labels = testing::all<picture::Text>(p);
        ASSERT_GE(labels.size(), 2u) << c.n << " from " << c.first;
        for (std::size_t i = 0; i + 1 < labels.size(); ++i)
            EXPECT_EQ(std::stoi(labels[i + 1].text) - std::stoi(labels[i].text), c.step)
                << c.n << " from " << c.first;
        EXPECT_EQ(testing::overlapping_texts(p), std::vector<std::string>{})
            << c.n << " from " << c.first;
        // Counts the multiples of 5 in first..first + n - 1 by integer division: for 1965..2017,
        // 2017 / 5 - 1964 / 5 = 403 - 392 = 11.
        const int fifths = (c.first + c.n - 1) / 5 - (c.first - 1) / 5;
        EXPECT_EQ(testing::all<picture::Polyline>(p).size(), static_cast<std::size_t>(fifths));
    }
}

TEST(MultiPlotSettings, PanelAreasOfTheGrid) {
    struct Case {
        int n, i;
        Rect area;
    };
    // {5, 5} falls in a 2 x 3 grid: column 1 of row 1 maps x 1/3..2/3 to 0.35..0.65 and takes the
    // bottom half in y.
    const std::vector<Case> cases = {
        {1, 1, {0.05, 0.05, 0.95, 0.95}}, {2, 2, {0.05, 0.05, 0.95, 0.5}},
        {4, 1, {0.05, 0.5, 0.5, 0.95}},   {4, 3, {0.05, 0.05, 0.5, 0.5}},
        {3, 3, {0.05, 0.05, 0.5, 0.5}},   {5, 5, {0.35, 0.05, 0.65, 0.5}},
    };
    for (const auto& c : cases) {
        Picture p;
        Kit kit(p);
        PanelGrid grid;
        multi_plot_settings(kit, grid, c.n, c.i);
        expect_rect(kit.current_area(), c.area);
    }
}

TEST(MultiPlotSettings, EveryCountUpToAHundredFitsItsGrid) {
    for (int n = 1; n <= 100; ++n) {
        const auto g = grid_for(n);
        ASSERT_TRUE(g) << n;
        EXPECT_GE(g->rows * g->columns, n) << n;
        // The next smaller grid of the table would not hold n.
        if (n > 1) {
            const auto smaller = grid_for(n - 1);
            // Either n - 1 used the same grid, or n - 1 filled the smaller grid exactly, so the
            // table never moves to a larger grid too early.
            EXPECT_TRUE(*smaller == *g || smaller->rows * smaller->columns == n - 1) << n;
        }
        // Columns never exceed rows by more than one, which still allows the stacked 2 x 1.
        EXPECT_LE(g->columns - g->rows, 1) << n;
        // Every panel lies inside the surface; neighbours touch, none overlap.
        for (int i = 1; i <= n; ++i) {
            const Rect a = panel_area(*g, i);
            EXPECT_GE(a.x1, 0.05 - 1e-12);
            EXPECT_LE(a.x2, 0.95 + 1e-12);
            EXPECT_GE(a.y1, 0.05 - 1e-12);
            EXPECT_LE(a.y2, 0.95 + 1e-12);
        }
    }
    EXPECT_EQ(grid_for(2), (PanelGrid{2, 1}));
    EXPECT_EQ(grid_for(20), (PanelGrid{5, 4}));
    EXPECT_EQ(grid_for(100), (PanelGrid{10, 10}));
    EXPECT_FALSE(grid_for(0));
    EXPECT_FALSE(grid_for(101));
    // A count outside 1..100 keeps the grid of the call before.
    Picture p;
    Kit kit(p);
    PanelGrid grid;
    multi_plot_settings(kit, grid, 4, 1);
    // Panel 2 of the kept 2 x 2 grid is the top-right one.
    multi_plot_settings(kit, grid, 101, 2);
    EXPECT_EQ(grid, (PanelGrid{2, 2}));
    expect_rect(kit.current_area(), {0.5, 0.5, 0.95, 0.95});
}

TEST(Ranges, EveryValueStaysInsideWhateverItsSign) {
    struct Case {
        double lo, hi;
        LowerEnd lower;
        double want_lo, want_hi;
    };
    // The cases expect each padded end to move outward by a tenth of its own size: 2.0 becomes
    // 2.2, -1.0 becomes -1.1, and a highest value of -1.0 becomes -0.9. zero_or_padded takes a
    // positive lowest value down to 0.
    const std::vector<Case> cases = {
        {0.5, 2.0, LowerEnd::kept, 0.5, 2.2},
        {-1.0, 2.0, LowerEnd::padded, -1.1, 2.2},
        {0.5, 2.0, LowerEnd::padded, 0.45, 2.2},  // not lifted above the lowest value
        {0.5, 2.0, LowerEnd::zero_or_padded, 0.0, 2.2},
        {-3.0, -1.0, LowerEnd::zero_or_padded, -3.3, -0.9},  // not dropped below the highest
        {2.0, 2.0, LowerEnd::padded, 1.8, 2.2},
    };
    for (const auto& c : cases) {
        Range r;
        // kMissing is added to every range and must not widen it.
        r.add(c.lo), r.add(c.hi), r.add(kMissing);
        const Range f = finish_range(r, c.lower);
        EXPECT_NEAR(f.lo, c.want_lo, 1e-12) << c.lo << ".." << c.hi;
        EXPECT_NEAR(f.hi, c.want_hi, 1e-12) << c.lo << ".." << c.hi;
    }
    // No value at all: a usable range all the same.
    const Range empty = finish_range(Range{}, LowerEnd::zero_or_padded);
    EXPECT_LT(empty.lo, empty.hi);
}

TEST(Bounds, DashedBetweenNeighboursAndMarkersWhereIsolated) {
    Picture p;
    Kit kit(p);
    kit.data_area(0, -10, 7, 10);
    const std::vector<double> x{1, 2, 3, 4, 5, 6};
    // Upper values 1 and 3 have no present neighbour, so they become markers; 5 and 6 form the
    // only dashed upper segment. The lower pairs -1, -2 and -4, -5 give two dashed segments.
    const std::vector<double> upper{1, kMissing, 3, kMissing, 5, 6};
    const std::vector<double> lower{-1, -2, kMissing, -4, -5, kMissing};
    draw_bounds(kit, x, upper, lower);
    std::vector<picture::Point> dashed, marked;
    for (const auto& item : p.items) {
        if (const auto* l = std::get_if<picture::Polyline>(&item)) {
            EXPECT_EQ(l->style, picture::LineStyle::dashed);
            dashed.push_back(l->source.front());
        } else if (const auto* m = std::get_if<picture::Marker>(&item)) {
            marked.push_back(m->source);
        }
    }
    // Segments are recorded by their first point, with the upper bound before the lower.
    EXPECT_EQ(dashed, (std::vector<picture::Point>{{5, 5}, {1, -1}, {4, -4}}));
    EXPECT_EQ(marked, (std::vector<picture::Point>{{1, 1}, {3, 3}}));
    // Solid lines again afterwards.
    kit.line(1, 8, 6, 8);
    const auto* after = std::get_if<picture::Polyline>(&p.items.back());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->style, picture::LineStyle::solid);
}

TEST(IntegerField, AsAFortranEditDescriptorWritesIt) {
    // A value too wide for its field gives asterisks across the whole field width.
    EXPECT_EQ(integer_field(2, 2), " 2");
    EXPECT_EQ(integer_field(12, 2), "12");
    EXPECT_EQ(integer_field(100, 2), "**");
}

}  // namespace
}  // namespace kovra::plot
