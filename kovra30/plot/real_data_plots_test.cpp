// Every plot page of the three real data sets, before and after Analysis Standard with its
// retrospective runs, for every Index choice: each draws without failing, with finite
// coordinates, nothing of the data outside a plot frame, no title or number over another,
// and whole years on every axis of years.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "analysis/analysis_commands.h"
#include "plot/pages.h"
#include "testing/answer_no.h"
#include "testing/picture_inspection.h"
#include "testing/real_data.h"

namespace kovra::plot {
namespace {

namespace fs = std::filesystem;
using picture::Picture;
using picture::Point;

// Checks one picture; returns the number of data primitives it holds, and counts the
// numbers on its axes of years in `years`.
int check(const Picture& p, const std::string& what, int& years) {
    const std::vector<picture::Rect> frames = testing::frame_rects(p);
    auto in_a_frame = [&](Point q) {
        for (const auto& f : frames)
            if (q.x >= f.x1 - 1e-9 && q.x <= f.x2 + 1e-9 && q.y >= f.y1 - 1e-9 &&
                q.y <= f.y2 + 1e-9)
                return true;
        return false;
    };
    int data = 0;
    auto look = [&](Point q, bool is_data) {
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << what;
        EXPECT_TRUE(q.x >= -1e-9 && q.x <= 1 + 1e-9 && q.y >= -1e-9 && q.y <= 1 + 1e-9) << what;
        if (is_data) {
            ++data;
            EXPECT_TRUE(in_a_frame(q)) << what << " at " << q.x << "," << q.y;
        }
    };
    EXPECT_EQ(testing::overlapping_texts(p), std::vector<std::string>{}) << what;
    for (const std::string& year : testing::x_axis_numbers(p, {"Year", "Year-class"})) {
        EXPECT_EQ(year.find('.'), std::string::npos) << what << ": " << year;
        ++years;
    }
    for (const auto& item : p.items) {
        if (const auto* l = std::get_if<picture::Polyline>(&item)) {
            for (const auto& q : l->points) look(q, l->units == picture::Units::data);
        } else if (const auto* m = std::get_if<picture::Marker>(&item)) {
            look(m->at, m->units == picture::Units::data);
        } else if (const auto* t = std::get_if<picture::Text>(&item)) {
            look(t->at, t->units == picture::Units::data);
            EXPECT_GT(t->height, 0.0) << what;
        }
    }
    return data;
}

class RealDataPlots : public ::testing::TestWithParam<const char*> {};

TEST_P(RealDataPlots, EveryPageDrawsInsideItsFrames) {
    const fs::path folder = testing::real_data_folder(GetParam());
    if (!fs::exists(folder)) GTEST_SKIP() << "no real data at " << folder;
    const testing::RealDataCopy copy(folder);
    DataModel dm;
    LineBuffer out;
    copy.import_with_regressions(dm, out);
    ASSERT_EQ(dm.import_status, 0);
    testing::AnswerNo answers;
    for (bool fitted : {false, true}) {
        if (fitted) standard_analysis(dm, out, answers);
        const PlotData d = plot_data(dm);
        int drawn = 0, years = 0;
        for (const auto& page : plot_pages())
            for (int index = 1; index <= d.num_surveys + 1; ++index)
                drawn += check(draw_page(page, d, index),
                               std::string(page.plot_name) + " " + std::to_string(index), years);
        EXPECT_GT(drawn, 1000);
        EXPECT_GT(years, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Lowestoft, RealDataPlots, ::testing::ValuesIn(testing::kRealDataSets),
                         [](const auto& info) { return testing::real_data_test_name(info.param); });

}  // namespace
}  // namespace kovra::plot
