#include "plot/plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "plot/pages.h"
#include "plot/rules.h"
#include "testing/model_shape.h"
#include "testing/picture_inspection.h"

namespace kovra::plot {
namespace {

using picture::Marker;
using picture::Picture;
using picture::Point;
using picture::Polyline;
using picture::Text;
using picture::Units;
using testing::all;
using testing::allocate_model;
using testing::frames;

// Two series over ages 1..4 and years 2000..2005 with two retrospective peels. Series 1
// covers every age and year, series 2 ages 2..3 from 2002.
struct Fixture {
    DataModel dm;
    Fixture() {
        EXPECT_TRUE(allocate_model(dm, {.surveys = 2,
                                        .first_age = 1,
                                        .last_age = 4,
                                        .first_year = 2000,
                                        .last_year = 2005,
                                        .retro_years = 2}));
        dm.mean_f_first_age = 2, dm.mean_f_last_age = 4;
        const int first_age[] = {1, 2}, last_age[] = {4, 3}, first_year[] = {2000, 2002};
        for (int s = 1; s <= 2; ++s) {
            dm.survey_names(s) = s == 1 ? "Survey one" : "Survey two";
            dm.survey_first_age(s) = first_age[s - 1], dm.survey_last_age(s) = last_age[s - 1];
            dm.survey_first_year(s) = first_year[s - 1];
            dm.survey_num_years(s) = 2006 - first_year[s - 1];
            for (int a = first_age[s - 1]; a <= last_age[s - 1]; ++a)
                for (int y = first_year[s - 1]; y <= 2005; ++y)
                    dm.survey(s, a, y) = 0.5 + 0.1 * a + 0.05 * (y - 2000) + 0.3 * (s - 1);
        }
        auto regs = dm.age_regressions.view();
        regs.for_each([](AgeRegression& r) {
            r.x_values.fill(kMissing);
            r.se_fitted.fill(kMissing);
        });
    }
    PlotData data() const { return plot_data(dm); }
    void fitted() {
        dm.model_fitted = true;
        dm.run_retro = true;
    }
};

bool near(Point a, Point b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

// A data line through a and then b.
bool has_segment(const Picture& p, Point a, Point b, picture::Colour colour = {0, 0, 0}) {
    for (const auto& l : all<Polyline>(p)) {
        if (l.units != Units::data || l.colour != colour) continue;
        for (std::size_t i = 0; i + 1 < l.source.size(); ++i)
            if (near(l.source[i], a) && near(l.source[i + 1], b)) return true;
    }
    return false;
}

bool touches(const Picture& p, Point a) {
    for (const auto& l : all<Polyline>(p))
        if (l.units == Units::data)
            for (const auto& s : l.source)
                if (near(s, a)) return true;
    return false;
}

const picture::Colour kRed{255, 0, 0}, kBlue{0, 0, 255};

// The page of a plot name.
const Page& page_named(std::string_view plot_name) {
    const auto pages = plot_pages();
    const auto p = std::find_if(pages.begin(), pages.end(),
                                [&](const Page& page) { return page.plot_name == plot_name; });
    if (p == pages.end()) throw std::invalid_argument("no plot page " + std::string(plot_name));
    return *p;
}

TEST(Notices, StandInForPlotsThatCannotBeDrawn) {
    Fixture f;
    const PlotData d = f.data();
    struct Case {
        const char* page;
        int index;
        std::vector<std::string> texts;
    };
    const std::string nf(kModelNotFitted), all3(kNotForAllSurveys);
    const std::vector<Case> cases = {
        {"year effects", 1, {nf}},        {"residuals", 3, {nf}},
        {"summary", 1, {nf, nf, nf, nf}}, {"retro summary", 1, {nf, nf, nf, nf}},
        {"age regressions", 3, {all3}},
    };
    for (const auto& c : cases) {
        const Picture p = draw_page(page_named(c.page), d, c.index);
        EXPECT_EQ(testing::texts(p), c.texts) << c.page;
        EXPECT_TRUE(all<Polyline>(p).empty()) << c.page;
    }
    // Each quadrant of a summary page has its notice in its own middle.
    const auto texts = all<Text>(draw_page(page_named("summary"), d, 1));
    EXPECT_TRUE(near(texts[0].at, {0.25, 0.75}));
    EXPECT_TRUE(near(texts[3].at, {0.75, 0.25}));

    f.dm.model_fitted = true;
    f.dm.run_retro = false;
    EXPECT_EQ(testing::texts(draw_page(page_named("retro ssb"), f.data(), 1)),
              std::vector<std::string>{std::string(kRetroNotRun)});
    // A model window too short for peels has no peel rows: the same notice.
    Fixture shortw;
    shortw.fitted();
    shortw.dm.num_retro_years = -1;
    PlotData sd = shortw.data();
    EXPECT_EQ(testing::texts(draw_page(page_named("retro year effects"), sd, 1)),
              std::vector<std::string>{std::string(kRetroNotRun)});
}

// A plot or a panel with no value to draw (a fit that gave none, a series whose values
// are all missing, ages with no cohort in common) says so in the middle of its frame,
// with its titles but without numbers on its axes; panels with values keep theirs.
TEST(Notices, APlotOrPanelWithNoValuesSaysSoInItsFrame) {
    struct Case {
        const char* page;
        int index;
        int notices;
        bool numbers;  // other panels of the page have values
    };
    // Fitted, but no effect, summary or residual has a value.
    Fixture fitted;
    fitted.fitted();
    const Case no_fit_values[] = {
        {"year effects", 1, 1, false},      {"age effects", 1, 1, false},
        {"cohort effects", 1, 1, false},    {"mean z", 1, 1, false},
        {"summary", 1, 4, false},           {"retro year effects", 1, 1, false},
        {"retro recruitment", 1, 1, false}, {"retro summary", 1, 4, false},
        {"residuals", 1, 1, false},         {"residuals", 3, 2, false},
    };
    // Series 2 has no index values; series 1 none at ages 3 and 4.
    Fixture gaps;
    for (int y = 2000; y <= 2005; ++y) {
        for (int a = 1; a <= 4; ++a) gaps.dm.survey(2, a, y) = kMissing;
        for (int a = 3; a <= 4; ++a) gaps.dm.survey(1, a, y) = kMissing;
    }
    const Case no_index_values[] = {
        {"time series year", 2, 1, false},
        {"log time series yearclass", 3, 1, true},
        {"cohorts", 2, 1, false},
        {"cohorts", 3, 1, true},
        {"age regressions", 2, 6, false},
        {"age regressions", 1, 5, true},  // only ages 1 and 2 have points in common
    };
    auto is_number = [](const std::string& t) {
        return !t.empty() && t.find_first_of("0123456789") != std::string::npos &&
               t.find_first_not_of("0123456789.-+eE ") == std::string::npos;
    };
    auto check = [&](const PlotData& d, const Case& c) {
        SCOPED_TRACE(std::string(c.page) + ", index " + std::to_string(c.index));
        const Picture p = draw_page(page_named(c.page), d, c.index);
        int notices = 0, numbers = 0;
        const auto frames = testing::frame_rects(p);
        for (const auto& t : all<Text>(p)) {
            if (t.units == Units::graphics && is_number(t.text)) ++numbers;
            if (t.text != kNoValues) continue;
            ++notices;
            EXPECT_EQ(t.colour, (picture::Colour{0, 0, 0}));
            // In the middle of a frame, and inside it.
            const picture::Rect box = testing::text_box(t);
            EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const picture::Rect& f) {
                return near(t.at, {(f.x1 + f.x2) / 2, (f.y1 + f.y2) / 2}) && box.x1 > f.x1 &&
                       box.x2 < f.x2 && box.y1 > f.y1 && box.y2 < f.y2;
            }));
        }
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(numbers > 0, c.numbers);
    };
    for (const Case& c : no_fit_values) check(fitted.data(), c);
    for (const Case& c : no_index_values) check(gaps.data(), c);
    // With values, no notice.
    Fixture whole;
    for (const char* page : {"time series year", "cohorts", "age regressions"}) {
        const auto t = testing::texts(draw_page(page_named(page), whole.data(), 1));
        EXPECT_EQ(std::count(t.begin(), t.end(), std::string(kNoValues)), 0) << page;
    }
}

TEST(TimeSeries, EachAgeOverItsMeanAgainstYearOrYearClass) {
    Fixture f;
    f.dm.survey(1, 2, 2003) = kMissing;  // a gap in age 2
    const PlotData d = f.data();
    // Age 1 of series 1: 0.6 + 0.05 (y - 2000), mean 0.725.
    const double mean = 0.725;
    const Picture by_year = draw_page(page_named("time series year"), d, 1);
    EXPECT_TRUE(has_segment(by_year, {2000, 0.6 / mean}, {2001, 0.65 / mean}));
    bool labelled = false;
    for (const auto& t : all<Text>(by_year))
        if (t.units == Units::data && near(t.source, {2000, 0.6 / mean})) {
            labelled = t.text == "1" && t.colour == kRed;
        }
    EXPECT_TRUE(labelled);
    // The missing cell breaks age 2's line on both of its sides.
    const std::vector<double> age2{0.7, 0.75, 0.8, kMissing, 0.9, 0.95};
    const double mean2 = (0.7 + 0.75 + 0.8 + 0.9 + 0.95) / 5;
    EXPECT_TRUE(has_segment(by_year, {2001, 0.75 / mean2}, {2002, 0.8 / mean2}));
    EXPECT_FALSE(touches(by_year, {2003, 0.0}));
    EXPECT_FALSE(has_segment(by_year, {2002, 0.8 / mean2}, {2004, 0.9 / mean2}));
    // By year class: the same cell at year minus age.
    const Picture by_class = draw_page(page_named("log time series yearclass"), d, 1);
    EXPECT_TRUE(
        has_segment(by_class, {2000 - 1, std::log(0.6 / mean)}, {2001 - 1, std::log(0.65 / mean)}));
    EXPECT_EQ(frames(by_class), 1);
}

TEST(TimeSeries, AllShowsOnePanelPerSeriesOnSharedRanges) {
    Fixture f;
    const Picture p = draw_page(page_named("time series year"), f.data(), 3);
    EXPECT_EQ(frames(p), 2);  // two stacked panels
    const auto t = testing::texts(p);
    EXPECT_EQ(std::count(t.begin(), t.end(), "Survey one"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "Survey two"), 1);
    // Series 2, age 2 (0.5 + 0.2 + 0.3 + 0.05 (y - 2000) from 2002), drawn in the lower panel.
    const double mean = (1.1 + 1.15 + 1.2 + 1.25) / 4;
    bool found = false;
    for (const auto& l : all<Polyline>(p))
        for (std::size_t i = 0; i + 1 < l.source.size(); ++i)
            if (near(l.source[i], {2002, 1.1 / mean})) found = l.points[i].y < 0.5;
    EXPECT_TRUE(found);
}

TEST(Cohorts, LogIndexAlongEachCohortWithMarkersForTheEndCohorts) {
    Fixture f;
    const PlotData d = f.data();
    const Picture p = draw_page(page_named("cohorts"), d, 2);
    // Series 2: ages 2..3 from 2002 to 2005; x is the year minus the series' first age.
    auto L = [&](int a, int y) { return std::log(f.dm.survey(2, a, y)); };
    EXPECT_TRUE(has_segment(p, {2002 - 2, L(2, 2002)}, {2003 - 2, L(3, 2003)}));
    const auto marks = all<Marker>(p);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(near(marks[0].source, {2002 - 2, L(3, 2002)}));  // oldest age, first year
    EXPECT_TRUE(near(marks[1].source, {2005 - 2, L(2, 2005)}));  // youngest age, last year
    EXPECT_EQ(frames(draw_page(page_named("cohorts"), d, 3)), 2);
}

TEST(AgeRegressions, PanelsOnAndAboveTheDiagonalWithPointsLineAndBand) {
    Fixture f;
    AgeRegression& r = f.dm.age_regressions(1, 3, 1);  // Y age 3 on X age 1
    const double xs[] = {-0.3, -0.5, -0.4};
    for (int k = 0; k < 3; ++k) {
        r.x_values[k] = xs[k];
        r.fitted_values[k] = 0.1 + xs[k];
        r.lower_bound[k] = xs[k] - 0.5;
        r.upper_bound[k] = xs[k] + 0.7;
    }
    const Picture p = draw_page(page_named("age regressions"), f.data(), 1);
    EXPECT_EQ(frames(p), 6);  // 4 ages: a 3 x 3 grid, 6 cells on and above the diagonal
    const auto t = testing::texts(p);
    EXPECT_EQ(t.back(), "Survey one: Comparative scatterplots at age");
    EXPECT_NE(std::find(t.begin(), t.end(), "Log index at age  3"), t.end());
    // Points of ages 1 and 3, two years apart: (L(1, k), L(3, k + 2)).
    const auto L = [&](int a, int y) { return std::log(f.dm.survey(1, a, y)); };
    int dots = 0;
    bool point = false;
    for (const auto& m : all<Marker>(p)) {
        dots += m.shape == picture::MarkerShape::filled_circle;
        point = point || near(m.source, {L(1, 2000), L(3, 2002)});
    }
    EXPECT_EQ(dots, 5 + 4 + 3 + 5 + 4 + 5);
    EXPECT_TRUE(point);
    // The fitted line in blue through the points in order of x, the band in red.
    EXPECT_TRUE(has_segment(p, {-0.5, -0.4}, {-0.4, -0.3}, kBlue));
    EXPECT_TRUE(has_segment(p, {-0.4, -0.3}, {-0.3, -0.2}, kBlue));
    EXPECT_TRUE(has_segment(p, {-0.5, 0.2}, {-0.4, 0.3}, kRed));
}

TEST(AgeRegressions, TwelveAgesLayTheirPanelsOutOnTheSurface) {
    DataModel dm;
    ASSERT_TRUE(allocate_model(
        dm, {.first_age = 0, .last_age = 11, .first_year = 1990, .last_year = 2009}));
    dm.survey_names(1) = "Long";
    dm.survey_first_age(1) = 0, dm.survey_last_age(1) = 11;
    dm.survey_first_year(1) = 1990, dm.survey_num_years(1) = 20;
    for (int a = 0; a <= 11; ++a)
        for (int y = 1990; y <= 2009; ++y) dm.survey(1, a, y) = 1.0 + 0.01 * a * (y - 1989);
    dm.age_regressions.view().for_each([](AgeRegression& r) { r.x_values.fill(kMissing); });
    const Picture p = draw_page(page_named("age regressions"), plot_data(dm), 1);
    EXPECT_EQ(frames(p), 66);
    for (const auto& l : all<Polyline>(p)) {
        for (const auto& pt : l.points) {
            EXPECT_GE(pt.x, 0.0);
            EXPECT_LE(pt.x, 1.0);
            EXPECT_GE(pt.y, 0.0);
            EXPECT_LE(pt.y, 1.0);
        }
    }
    std::set<std::pair<long, long>> corners;
    for (const auto& r : testing::frame_rects(p))
        corners.insert({std::lround(r.x1 * 1e6), std::lround(r.y1 * 1e6)});
    EXPECT_EQ(corners.size(), 66u);  // no two panels on top of each other
    // Small as the panels are, no number or title covers another or a frame.
    const auto t = all<Text>(p);
    const auto frame_rects = testing::frame_rects(p);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const picture::Rect box = testing::text_box(t[i]);
        EXPECT_TRUE(box.x1 >= 0.0 && box.x2 <= 1.0 && box.y1 >= 0.0 && box.y2 <= 1.0) << t[i].text;
        for (const auto& f : frame_rects) EXPECT_FALSE(testing::overlap(box, f)) << t[i].text;
        for (std::size_t k = i + 1; k < t.size(); ++k)
            EXPECT_FALSE(testing::overlap(box, testing::text_box(t[k])))
                << t[i].text << " / " << t[k].text;
    }
}

TEST(Residuals, OneColouredLinePerAgeWithItsAgeAtEachPoint) {
    DataModel dm;
    ASSERT_TRUE(allocate_model(
        dm, {.first_age = 1, .last_age = 12, .first_year = 2000, .last_year = 2003}));
    dm.survey_names(1) = "S";
    dm.survey_first_year(1) = 2000, dm.survey_num_years(1) = 4;
    dm.model_fitted = true;
    for (int a = 1; a <= 12; ++a)
        for (int y = 2000; y <= 2003; ++y) dm.residuals(1, a, y) = 0.1 * a - 0.6 + 0.01 * y - 20;
    dm.residuals(1, 1, 2001) = kMissing;
    const Picture p = draw_page(page_named("residuals"), plot_data(dm), 1);
    auto colour_of = [&](int age, int year) {
        for (const auto& t : all<Text>(p))
            if (t.units == Units::data && t.source.x == year &&
                std::fabs(t.source.y - dm.residuals(1, age, year)) < 1e-9) {
                EXPECT_EQ(t.text, std::to_string(age));
                return t.colour;
            }
        ADD_FAILURE() << "no label for age " << age;
        return picture::Colour{};
    };
    EXPECT_EQ(colour_of(11, 2000), colour_of(1, 2000));
    EXPECT_EQ(colour_of(12, 2003), colour_of(2, 2003));
    EXPECT_EQ(colour_of(20 - 10, 2002), picture::palette_colour(191));
    EXPECT_NE(colour_of(3, 2000), colour_of(1, 2000));
    // The age 1 value between the gap and its neighbour: no line into the gap.
    EXPECT_FALSE(touches(p, {2001, dm.residuals(1, 2, 2001) - 0.1}));
    // The black zero line spans the frame.
    EXPECT_TRUE(has_segment(p, {1999, 0}, {2004, 0}));
}

TEST(Effects, EstimatesWithBoundsBreakAtMissingValuesAndStayInTheFrame) {
    Fixture f;
    f.fitted();
    const double est[] = {-0.5, -0.8, -99, -0.6, -0.7, -0.4};
    const double se[] = {0.1, 0.1, -99, 0.1, -99, 0.1};
    for (int y = 1; y <= 6; ++y) f.dm.est_f(y) = est[y - 1], f.dm.se_f(y) = se[y - 1];
    const Picture p = draw_page(page_named("year effects"), f.data(), 1);
    EXPECT_TRUE(has_segment(p, {2000, -0.5}, {2001, -0.8}));
    EXPECT_FALSE(touches(p, {2002, -99}));  // no line to or from the missing year
    EXPECT_TRUE(has_segment(p, {2003, -0.6}, {2004, -0.7}));
    int red = 0;
    double top = -1.0;
    for (const auto& m : all<Marker>(p)) {
        red += m.colour == kRed;
        if (m.units == Units::data) top = std::max(top, m.at.y);
    }
    EXPECT_EQ(red, 5);
    // Bounds: dashed between 2000 and 2001; the upper bound of 2003 and 2005 stand alone.
    bool dashed = false;
    for (const auto& l : all<Polyline>(p))
        dashed =
            dashed || (l.style == picture::LineStyle::dashed && near(l.source[0], {2000, -0.3}));
    EXPECT_TRUE(dashed);
    EXPECT_EQ(all<Marker>(p).size(), 5u + 4u);
    // Every value negative: the highest estimate, -0.4, still lies inside the frame (y 15..85).
    EXPECT_LT(top, 0.85);
    // The blue zero line lies above the frame: nothing of it is drawn.
    EXPECT_FALSE(touches(p, {1999, 0}));
    const auto t = testing::texts(p);
    EXPECT_NE(std::find(t.begin(), t.end(), "2000"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "2005"), t.end());
}

TEST(Effects, CohortsLabelTheLastYearClassAndMarkTheFirstModelYearClass) {
    Fixture f;
    f.fitted();
    // Year classes 1996..2004 (first model year 2000 less the last age 4, to 2004).
    for (int c = 1; c <= 9; ++c) f.dm.est_r(c) = 1.0 + 0.1 * c, f.dm.se_r(c) = 0.05;
    const Picture p = draw_page(page_named("cohort effects"), f.data(), 1);
    EXPECT_TRUE(has_segment(p, {1996, 1.1}, {1997, 1.2}));
    const auto t = testing::texts(p);
    EXPECT_NE(std::find(t.begin(), t.end(), "2000"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "1995"), t.end());
    bool blue = false;
    for (const auto& l : all<Polyline>(p))
        blue = blue || (l.colour == kBlue && l.source[0].x == 1999 && l.source[1].x == 1999);
    EXPECT_TRUE(blue);
}

TEST(StockSummary, DividedByTheMeanWithBoundsAtTwoStandardDeviations) {
    Fixture f;
    f.fitted();
    for (int y = 2000; y <= 2005; ++y) {
        f.dm.summary_ssb(y) = 100.0 * (y - 1999);
        f.dm.summary_rec(y) = 1000.0;
        f.dm.var_rec(y) = 0.04;
        f.dm.summary_meanz(y) = 0.5;
        f.dm.var_meanz(y) = 0.01;
    }
    f.dm.summary_ssb(2002) = kMissing;
    const PlotData d = f.data();
    const double mean = (100 + 200 + 400 + 500 + 600) / 5.0;
    const Picture ssb = draw_page(page_named("ssb"), d, 1);
    EXPECT_TRUE(has_segment(ssb, {2000, 100 / mean}, {2001, 200 / mean}));
    EXPECT_FALSE(has_segment(ssb, {2001, 200 / mean}, {2003, 400 / mean}));
    const Picture rec = draw_page(page_named("recruitment"), d, 1);
    EXPECT_TRUE(has_segment(rec, {2000, 1.0}, {2001, 1.0}));
    bool upper = false, lower = false;
    for (const auto& l : all<Polyline>(rec)) {
        if (l.style != picture::LineStyle::dashed) continue;
        upper = upper || near(l.source[0], {2000, std::exp(0.4)});
        lower = lower || near(l.source[0], {2000, std::exp(-0.4)});
    }
    EXPECT_TRUE(upper && lower);
    const auto t = testing::texts(draw_page(page_named("mean z"), d, 1));
    EXPECT_NE(std::find(t.begin(), t.end(), "Mean Z ( 2- 4)"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "Mean-standardised recruitment at age 1"),
              testing::texts(rec).end());
    // A quadrant of the summary page: the SSB frame in the upper right.
    const Picture page = draw_page(page_named("summary"), d, 1);
    EXPECT_EQ(frames(page), 4);
    for (const auto& l : all<Polyline>(page))
        if (l.units == Units::data && near(l.source[0], {2000, 100 / mean})) {
            EXPECT_GT(l.points[0].x, 0.5);
            EXPECT_GT(l.points[0].y, 0.5);
        }
    // Values that sum to 0 have no mean to divide by: nothing is drawn for them.
    for (int y = 2000; y <= 2005; ++y) f.dm.summary_tsb(y) = 0.0;
    const Picture tsb = draw_page(page_named("tsb"), f.data(), 1);
    EXPECT_TRUE(all<Marker>(tsb).empty());
    EXPECT_EQ(frames(tsb), 1);
}

TEST(Retrospective, OneBlackLinePerPeelAndTheFullFitInRed) {
    Fixture f;
    f.fitted();
    for (int r = 0; r <= 2; ++r)
        for (int y = 2000; y <= 2005 - r; ++y) f.dm.summary_ssb_retro(r, y) = 10.0 * (1 + r);
    const Picture p = draw_page(page_named("retro ssb"), f.data(), 1);
    // The full fit's mean is 10: it draws at 1, peel 2 at 3 and ends at 2003.
    EXPECT_TRUE(has_segment(p, {2004, 1.0}, {2005, 1.0}, kRed));
    EXPECT_TRUE(has_segment(p, {2002, 3.0}, {2003, 3.0}));
    EXPECT_FALSE(touches(p, {2004, 3.0}));
    int lines = 0;
    for (const auto& l : all<Polyline>(p)) lines += l.units == Units::data;
    EXPECT_EQ(lines, 3);
}

TEST(Pages, TwentyThreePagesInFourGroupsEachWithItsOwnName) {
    const auto pages = plot_pages();
    ASSERT_EQ(pages.size(), 23u);
    std::set<std::string_view> names;
    std::vector<int> per_group(4, 0);
    for (const auto& p : pages) {
        names.insert(p.plot_name);
        const auto g = std::find(page_groups().begin(), page_groups().end(), p.group);
        ASSERT_NE(g, page_groups().end());
        ++per_group[static_cast<std::size_t>(g - page_groups().begin())];
    }
    EXPECT_EQ(names.size(), 23u);
    EXPECT_EQ(per_group, (std::vector<int>{6, 8, 1, 8}));
    EXPECT_EQ(pages[13].plot_name, "summary");
}

TEST(Pages, EveryPageOfAFittedModelDrawsInsideTheSurface) {
    Fixture f;
    f.fitted();
    for (int y = 1; y <= 6; ++y) f.dm.est_f(y) = 0.1 * y, f.dm.se_f(y) = 0.05;
    for (int a = 1; a <= 4; ++a) f.dm.est_s(a) = 0.5 * a, f.dm.se_s(a) = 0.05;
    const PlotData d = f.data();
    for (const auto& page : plot_pages()) {
        for (int index = 1; index <= 3; ++index) {
            const Picture p = draw_page(page, d, index);
            for (const auto& item : p.items) {
                std::visit(
                    [&](const auto& x) {
                        using T = std::decay_t<decltype(x)>;
                        auto inside = [&](Point q) {
                            EXPECT_TRUE(q.x >= -1e-9 && q.x <= 1 + 1e-9 && q.y >= -1e-9 &&
                                        q.y <= 1 + 1e-9)
                                << page.plot_name << " " << q.x << "," << q.y;
                        };
                        if constexpr (std::is_same_v<T, Polyline>) {
                            for (auto q : x.points) inside(q);
                        } else if constexpr (std::is_same_v<T, picture::Fill>) {
                            inside({x.rect.x1, x.rect.y1});
                            inside({x.rect.x2, x.rect.y2});
                        } else {
                            inside(x.at);
                        }
                    },
                    item);
            }
        }
    }
}

// The fixture fitted, with values whose scale numbers are wide: indices a few
// ten-thousandths below 1 (log cohort abundances such as "-0.00030"), residuals of a
// ten-thousandth, small negative year effects ("-0.0100"), effects and summaries in the
// hundreds of powers of ten, and a recruitment whose log-normal bound reaches 3e+103.
void wide_numbers(Fixture& f) {
    f.fitted();
    for (int s = 1; s <= 2; ++s)
        for (int a = 1; a <= 4; ++a)
            for (int y = 2000; y <= 2005; ++y) {
                if (f.dm.survey(s, a, y) != kMissing)
                    f.dm.survey(s, a, y) = 1.0 - 1e-4 * (1 + (a + y + s) % 3);
                f.dm.residuals(s, a, y) = 2e-5 - 1e-4 * ((a * y) % 5);
            }
    for (int r = 0; r <= 2; ++r) {
        for (int y = 2000; y <= 2005 - r; ++y) {
            const int i = y - 1999;
            const double f_y = -0.0075 + 0.0005 * (i % 3) - 0.0003 * r;
            f.dm.est_f(i) = f_y, f.dm.se_f(i) = 0.003;
            f.dm.est_f_retro(r, i) = f_y;
            const double meanz = -0.0012 - 0.0001 * i - 0.0002 * r;
            f.dm.summary_meanz(y) = meanz, f.dm.var_meanz(y) = 1e-8;
            f.dm.summary_meanz_retro(r, y) = meanz, f.dm.var_meanz_retro(r, y) = 1e-8;
            const double ssb = i % 2 ? 1000.0 : -999.5;
            f.dm.summary_ssb(y) = ssb, f.dm.summary_ssb_retro(r, y) = ssb + r;
            f.dm.summary_tsb(y) = 3e7 * i, f.dm.summary_tsb_retro(r, y) = 3e7 * (i + r);
            f.dm.summary_rec(y) = 1000.0 * i, f.dm.summary_rec_retro(r, y) = 1000.0 * (i + r);
            const double var_rec = i == 3 ? 14000.0 : 0.04;
            f.dm.var_rec(y) = var_rec, f.dm.var_rec_retro(r, y) = var_rec;
        }
        for (int a = 1; a <= 4; ++a) {
            f.dm.est_s(a) = -2.5e8 * a, f.dm.se_s(a) = 1e7;
            f.dm.est_s_retro(r, a) = -2.5e8 * a - 1e7 * r;
        }
        for (int c = 1; c <= 9; ++c) {
            f.dm.est_r(c) = 1.5e103 * c, f.dm.se_r(c) = 1e102;
            f.dm.est_r_retro(r, c) = 1.5e103 * c + 1e102 * r;
        }
    }
}

TEST(Pages, NoTitleOrNumberCoversAnotherWhereTheNumbersAreWide) {
    Fixture f;
    wide_numbers(f);
    const PlotData d = f.data();
    for (const auto& page : plot_pages())
        for (int index = 1; index <= 3; ++index)
            EXPECT_EQ(testing::overlapping_texts(draw_page(page, d, index)),
                      std::vector<std::string>{})
                << page.plot_name << ", index " << index;
}

}  // namespace
}  // namespace kovra::plot
