#include "picture/kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/missing.h"
#include "testing/picture_inspection.h"

namespace kovra::picture {
namespace {

using testing::all;
using testing::frame_rects;
using testing::overlap;
using testing::text_box;

void expect_near(Point a, Point b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

bool inside(const Rect& r, const Rect& in) {
    const double e = 1e-9;
    return r.x1 >= in.x1 - e && r.x2 <= in.x2 + e && r.y1 >= in.y1 - e && r.y2 <= in.y2 + e;
}

TEST(Palette, NamedColoursAndHuesBetweenThem) {
    EXPECT_EQ(palette_colour(kBlack), (Colour{0, 0, 0}));
    EXPECT_EQ(palette_colour(kWhite), (Colour{255, 255, 255}));
    EXPECT_EQ(palette_colour(kRed), (Colour{255, 0, 0}));
    EXPECT_EQ(palette_colour(kBlue), (Colour{0, 0, 255}));
    EXPECT_EQ(palette_number("Magenta"), kMagenta);
    EXPECT_EQ(palette_number("cyan"), kCyan);
    EXPECT_FALSE(palette_number("Orange"));
    // 47 lies between red and yellow: an orange with no blue.
    const Colour orange = palette_colour(47);
    EXPECT_GT(orange.red, orange.green);
    EXPECT_GT(orange.green, 0);
    EXPECT_EQ(orange.blue, 0);
    // The ten colours of the residual lines are all different.
    std::vector<Colour> seen;
    for (int n : {31, 47, 79, 95, 111, 127, 143, 159, 175, 191}) {
        const Colour c = palette_colour(n);
        for (const auto& s : seen) EXPECT_NE(c, s) << n;
        seen.push_back(c);
    }
}

TEST(NiceTicks, StepsOfOneTwoFive) {
    struct Case {
        double lo, hi;
        int max;
        std::vector<double> ticks;
        Steps steps = Steps::any;
    };
    const std::vector<Case> cases = {
        {0.0, 1.1, 6, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {-0.33, 0.5, 5, {-0.2, 0.0, 0.2, 0.4}},
        {1979, 2006, 6, {1980, 1985, 1990, 1995, 2000, 2005}},
        {2.0, 3.0, 4, {2.0, 2.25, 2.5, 2.75, 3.0}},
        {1e10, -1.1e10, 6, {}},
        {1.0, 1.0, 6, {}},
        // Years: whole steps only.
        {1999, 2016, 7, {2000, 2005, 2010, 2015}, Steps::whole},
        {2000.5, 2003.5, 6, {2001, 2002, 2003}, Steps::whole},
    };
    for (const auto& c : cases) {
        const auto t = nice_ticks(c.lo, c.hi, c.max, c.steps);
        ASSERT_EQ(t.size(), c.ticks.size()) << c.lo << ".." << c.hi;
        for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-9);
    }
    EXPECT_EQ(scale_number(0.4, 0.2), "0.4");
    EXPECT_EQ(scale_number(-1e-17, 0.2), "0.0");
    EXPECT_EQ(scale_number(2.25, 0.25), "2.25");
    EXPECT_EQ(scale_number(1990, 5), "1990");
}

TEST(Kit, FrameLiesAtTheMarginsOfTheCurrentArea) {
    Picture p;
    Kit kit(p);
    kit.area(0.5, 0.0, 1.0, 0.5);
    kit.plot_frame();
    const auto lines = all<Polyline>(p);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 5u);
    expect_near(lines[0].points[0], {0.575, 0.075});
    expect_near(lines[0].points[2], {0.975, 0.425});
    expect_near(lines[0].source[0], {15, 15});
    // Units and ranges carry over when the area changes; an invalid area is the surface.
    kit.data_area(2000, 0, 2010, 1);
    kit.area(0.2, 0.9, 0.1, 1.0);
    EXPECT_EQ(kit.current_area(), (Rect{0, 0, 1, 1}));
    expect_near(kit.plot_to_graphics(2005, 0.5), {55, 50});
}

TEST(Kit, DataLinesAreClippedToTheFrame) {
    Picture p;
    Kit kit(p);
    kit.data_area(0, 0, 10, 10);
    kit.line(5, 5, 5, 20);     // leaves the frame at the top
    kit.line(-5, 12, 20, 12);  // wholly above it
    kit.line(-5, 5, 15, 5);    // across it
    const auto lines = all<Polyline>(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].units, Units::data);
    expect_near(lines[0].source[1], {5, 10});
    expect_near(lines[0].points[1], {0.55, 0.85});
    expect_near(lines[1].source[0], {0, 5});
    expect_near(lines[1].source[1], {10, 5});
    // An unusable data range maps as 0..1 rather than dividing by zero.
    kit.data_area(1e10, 1e10, -1.1e10, -1.1e10);
    const Point g = kit.plot_to_graphics(0.5, 0.5);
    EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y));
}

TEST(Kit, DataSetBreaksAtMissingValuesAndMarksPresentPoints) {
    Picture p;
    Kit kit(p);
    kit.data_area(0, 0, 6, 10);
    kit.data_set_style({kBlack, kRed, kSymbolPlus});
    kit.colour("Blue");
    kit.draw_data_set({1, 2, 3, 4, 5}, {1, 2, kMissing, 4, 5});
    const auto lines = all<Polyline>(p);
    ASSERT_EQ(lines.size(), 2u);
    expect_near(lines[0].source[0], {1, 1});
    expect_near(lines[0].source[1], {2, 2});
    expect_near(lines[1].source[0], {4, 4});
    EXPECT_EQ(lines[0].colour, palette_colour(kBlack));
    const auto marks = all<Marker>(p);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[2].source, (Point{4, 4}));
    EXPECT_EQ(marks[2].colour, palette_colour(kRed));
    // The data set leaves the colour alone: a line drawn next is blue.
    kit.line(1, 9, 5, 9);
    EXPECT_EQ(all<Polyline>(p).back().colour, palette_colour(kBlue));
    // A point outside the frame gets no marker.
    kit.data_symbol(7, 5, kSymbolPlus);
    EXPECT_EQ(all<Marker>(p).size(), 4u);
}

TEST(Kit, TextSizesAreFractionsOfTheAreaAndTheYTitleStandsLeftOfItsNumbers) {
    Picture p;
    Kit kit(p);
    kit.area(0.0, 0.5, 0.5, 1.0);
    kit.text_font(0.013333, 0.04);
    kit.data_area(0, -10000, 1, 10000);
    kit.y_axis_scale(Scale::ticks_and_numbers);
    kit.y_axis_title("Year effects f");
    const auto texts = all<Text>(p);
    ASSERT_GE(texts.size(), 3u);
    const Text& title = texts.back();
    EXPECT_EQ(title.angle, 90.0);
    EXPECT_NEAR(title.height, 0.02, 1e-12);
    EXPECT_NEAR(title.char_width, 0.0066665, 1e-12);
    double numbers_left = 1.0;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        EXPECT_EQ(texts[i].h_align, HAlign::right);
        numbers_left =
            std::min(numbers_left, texts[i].at.x - texts[i].text.size() * texts[i].char_width);
    }
    EXPECT_LT(title.at.x + title.height / 2, numbers_left);
    EXPECT_GT(title.at.x - title.height / 2, 0.0);

    // A title longer than its area is set smaller to fit it.
    kit.plot_title(std::string(100, 'x'));
    const Text wide = all<Text>(p).back();
    EXPECT_LE(100 * wide.char_width, 0.5);
    EXPECT_NEAR(wide.height / wide.char_width, 0.04 / 0.013333, 1e-9);
}

TEST(Kit, WideYNumbersWidenTheLeftMarginSoThatTheYTitleStaysClearOfThem) {
    struct Case {
        Rect area;
        TextSize size;
        Rect range;
        bool wide;
    };
    const TextSize standard{0.013333, 0.04}, panel{0.0199995, 0.06};
    const Case cases[] = {
        {{0, 0, 1, 1}, standard, {1999, 0, 2006, 1.1}, false},
        {{0, 0, 1, 1}, standard, {1999, -0.0154, 2006, -0.0004}, true},         // "-0.0150"
        {{0.5, 0, 1, 0.5}, standard, {1999, 0, 2006, 3.3e103}, true},           // "3e+103"
        {{0.05, 0.5, 0.95, 0.95}, panel, {1999, -4.4e-4, 2006, 2.2e-5}, true},  // "-0.0004"
    };
    for (const Case& c : cases) {
        Picture p;
        Kit kit(p);
        kit.area(c.area.x1, c.area.y1, c.area.x2, c.area.y2);
        kit.text_font(c.size);
        kit.data_area(c.range.x1, c.range.y1, c.range.x2, c.range.y2);
        kit.plot_frame();
        kit.y_axis_scale(Scale::ticks_and_numbers);
        kit.y_axis_title("Mean-standardised recruitment at age 1");
        kit.plot_title("FLT01: Northern Ireland acoustic surveys (age disaggregated)");
        EXPECT_EQ(testing::overlapping_texts(p), std::vector<std::string>{}) << c.range.y1;
        for (const Text& t : all<Text>(p))
            EXPECT_TRUE(inside(text_box(t), c.area)) << t.text << " " << c.range.y1;
        // The frame keeps the default margins where the numbers fit them.
        const Rect frame = frame_rects(p).at(0);
        const double left = c.area.x1 + 0.15 * (c.area.x2 - c.area.x1);
        if (c.wide)
            EXPECT_GT(frame.x1, left + 1e-3) << c.range.y1;
        else
            EXPECT_NEAR(frame.x1, left, 1e-12);
        EXPECT_NEAR(frame.x2, c.area.x1 + 0.95 * (c.area.x2 - c.area.x1), 1e-12);
    }
}

TEST(Kit, ATextStaysInsideItsAreaByTheWidthsOfItsCharacters) {
    const std::string name =
        "FLT01: Northern Ireland acoustic surveys (age disaggregated) (Catch: Thousands) "
        "(Effort: Unknown): log cohort abundance";
    Picture p;
    Kit kit(p);
    kit.text_font(0.013333, 0.04);
    // Centred over the frame, which lies right of the middle: a short title stays there, a
    // longer one moves left as far as it needs, one longer than the area is set smaller.
    kit.plot_title("Year effects");
    kit.plot_title(name.substr(0, 67));
    kit.plot_title(name);
    // An upright title in a small panel keeps a twentieth of the panel free at either end.
    kit.area(0.05, 0.5, 0.2, 0.55);
    kit.y_axis_title("Log mean-standardised index");
    const auto t = all<Text>(p);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t[0].at.x, 0.55, 1e-12);
    EXPECT_EQ(t[0].height, 0.04);
    EXPECT_LT(t[1].at.x, 0.55);
    EXPECT_EQ(t[1].height, 0.04);
    EXPECT_NEAR(text_box(t[1]).x2, 0.99, 1e-9);
    EXPECT_LT(t[2].height, 0.04 * 0.9);
    EXPECT_NEAR(t[2].height / t[2].char_width, 0.04 / 0.013333, 1e-9);
    EXPECT_NEAR(text_box(t[2]).x1, 0.01, 1e-9);
    EXPECT_NEAR(text_box(t[2]).x2, 0.99, 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(inside(text_box(t[i]), {0.0, 0.0, 1.0, 1.0})) << i;
    EXPECT_LT(t[3].height, 0.04 * 0.05);
    EXPECT_NEAR(text_box(t[3]).y1, 0.5025, 1e-9);
    EXPECT_NEAR(text_box(t[3]).y2, 0.5475, 1e-9);
}

// Numbers at given positions (the ages of an age axis): one at each while they stand
// apart; where they would run into each other, only at every 2nd, 5th, 10th, ... value,
// and every position keeps its tick.
TEST(Kit, NumbersAtGivenPositionsStandApart) {
    struct Case {
        int first, last;
        int step;  // between numbered positions
    };
    for (const Case c : {Case{1, 9, 1}, Case{0, 30, 2}, Case{1, 40, 5}, Case{0, 100, 10}}) {
        Picture p;
        Kit kit(p);
        kit.data_area(c.first - 1, 0, c.last + 1, 1);
        std::vector<double> ages;
        for (int a = c.first; a <= c.last; ++a) ages.push_back(a);
        kit.tick_positions(ages);
        kit.x_axis_scale(Scale::ticks_and_numbers);
        EXPECT_EQ(all<Polyline>(p).size(), ages.size()) << c.last;
        const auto numbers = all<Text>(p);
        ASSERT_GE(numbers.size(), 2u) << c.last;
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
            EXPECT_EQ(std::stoi(numbers[i + 1].text) - std::stoi(numbers[i].text), c.step)
                << c.last;
        EXPECT_EQ(testing::overlapping_texts(p), std::vector<std::string>{}) << c.last;
    }
}

TEST(Kit, FittedMarginsKeepScalesAndTitlesOfASmallPanelApart) {
    // A panel of a 7 x 7 grid with numbers and titles a tenth of its height.
    const Rect panel{0.05 + 0.9 / 7, 0.05, 0.05 + 1.8 / 7, 0.05 + 0.9 / 7};
    for (const Rect range : {Rect{-2.63, -6.21, 3.34, 0.42}, Rect{1e-5, -1050.0, 3e-5, 1e4},
                             Rect{-1.7, -1.2, 1.6, 0.9}}) {
        Picture p;
        Kit kit(p);
        kit.area(panel.x1, panel.y1, panel.x2, panel.y2);
        kit.data_area(range.x1, range.y1, range.x2, range.y2);
        const TextSize numbers{0.0324, 0.097}, titles{0.0324, 0.097};
        kit.fit_margins(numbers, titles);
        EXPECT_EQ(kit.text_size().height, 0.04);
        kit.plot_frame();
        kit.text_font(numbers);
        kit.x_axis_scale(Scale::numbers);
        kit.y_axis_scale(Scale::numbers);
        kit.text_font(titles);
        kit.x_axis_title("Log index at age  1");
        kit.y_axis_title("Log index at age  2");
        const Rect frame = frame_rects(p).at(0);
        const auto t = all<Text>(p);
        ASSERT_GE(t.size(), 6u);
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_TRUE(inside(text_box(t[i]), panel)) << t[i].text;
            EXPECT_FALSE(overlap(text_box(t[i]), frame)) << t[i].text;
            for (std::size_t k = i + 1; k < t.size(); ++k)
                EXPECT_FALSE(overlap(text_box(t[i]), text_box(t[k])))
                    << t[i].text << " / " << t[k].text;
        }
        // The numbers keep their size, at least two on each scale where they fit; the frame
        // keeps more than half the panel.
        int x_numbers = 0, y_numbers = 0;
        for (std::size_t i = 0; i + 2 < t.size(); ++i) {
            EXPECT_NEAR(t[i].height, 0.097 * (panel.y2 - panel.y1), 1e-12);
            (t[i].h_align == HAlign::right ? y_numbers : x_numbers) += 1;
        }
        EXPECT_GE(y_numbers, 2);
        if (range.x2 > 1.0) {  // not for decimals as long as 0.00002
            EXPECT_GE(x_numbers, 2);
        }
        EXPECT_GT(frame.x2 - frame.x1, 0.5 * (panel.x2 - panel.x1));
        EXPECT_GT(frame.y2 - frame.y1, 0.5 * (panel.y2 - panel.y1));
    }
}

}  // namespace
}  // namespace kovra::picture
