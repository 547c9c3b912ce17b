// The texts of the plot pages of the real data sets as the devices set them: every text
// lies inside its picture in the window (measured with the font that draws it) and in a
// saved PostScript file (measured by Ghostscript), and on the Regressions page the scale
// numbers are of a legible size and no title or number covers another or a frame.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_commands.h"
#include "devices/plot_file_types.h"
#include "devices/postscript_writer.h"
#include "plot/pages.h"
#include "plot/rules.h"
#include "temp_dir.h"
#include "testing/answer_no.h"
#include "testing/device_output.h"
#include "testing/gui/drawing.h"
#include "testing/picture_inspection.h"
#include "testing/real_data.h"

namespace kovra::gui {
namespace {

namespace fs = std::filesystem;
using namespace testing;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>("plot_texts_test"));

// The size of a saved bitmap, and of the picture the issue was seen in.
constexpr double kWidth = 1192.0, kHeight = 800.0;

struct DrawnPage {
    std::string what;  // page, Index choice, before or after the fit
    const plot::Page* page;
    int index_choice;
    picture::Picture picture;
};

// Every page of a real data set for every Index choice, after the import and after
// Analysis Standard with its retrospective runs; drawn once for all tests.
const std::vector<DrawnPage>& pages_of(const char* set) {
    static std::map<std::string, std::vector<DrawnPage>> drawn;
    auto [it, fresh] = drawn.try_emplace(set);
    if (!fresh) return it->second;
    const fs::path folder = testing::real_data_folder(set);
    if (!fs::exists(folder)) return it->second;
    const testing::RealDataCopy copy(folder);
    DataModel dm;
    LineBuffer out;
    copy.import_with_regressions(dm, out);
    EXPECT_EQ(dm.import_status, 0) << set;
    testing::AnswerNo answers;
    for (const bool fitted : {false, true}) {
        if (fitted) standard_analysis(dm, out, answers);
        const plot::PlotData d = plot::plot_data(dm);
        for (const auto& page : plot::plot_pages())
            for (int index = 1; index <= d.num_surveys + 1; ++index)
                it->second.push_back({std::string(page.plot_name) + ", Index " +
                                          std::to_string(index) + (fitted ? ", fitted" : ""),
                                      &page, index, plot::draw_page(page, d, index)});
    }
    return it->second;
}

// The ink box of a text as the window's painter sets it in a picture of 1192 x 800; empty
// for a text it does not draw.
QRectF ink(const picture::Text& text) {
    picture::Picture p;
    p.items.push_back(text);
    const testing::Drawing drawn =
        testing::drawing_of(p, QSize(static_cast<int>(kWidth), static_cast<int>(kHeight)));
    return drawn.texts.empty() ? QRectF() : drawn.texts.front().ink;
}

bool overlap(const QRectF& a, const QRectF& b) {
    return a.intersected(b).width() > 0.0 && a.intersected(b).height() > 0.0;
}

std::string describe(const picture::Text& t, const QRectF& box) {
    return "\"" + t.text + "\" at " + std::to_string(box.left()) + ".." +
           std::to_string(box.right()) + " x " + std::to_string(box.top()) + ".." +
           std::to_string(box.bottom());
}

class PlotTexts : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!fs::exists(testing::real_data_folder(GetParam())))
            GTEST_SKIP() << "no real data in " << SHARED_DATA_DIR;
    }
};

TEST_P(PlotTexts, EveryTextLiesInsideItsPictureInTheWindow) {
    const QRectF picture(0, 0, kWidth, kHeight);
    int texts = 0;
    for (const auto& drawn : pages_of(GetParam())) {
        for (const auto& t : testing::all<picture::Text>(drawn.picture)) {
            const QRectF box = ink(t);
            if (box.isEmpty()) continue;  // blanks
            ++texts;
            EXPECT_TRUE(picture.contains(box)) << drawn.what << ": " << describe(t, box);
        }
    }
    EXPECT_GT(texts, 1000);
}

// The Regressions page of every series: numbers at least 10 pixels high (digits of 7), the
// axis titles at least 8; no text covers another, and none crosses a panel's frame or
// stands in it but the notice of a panel with no values.
TEST_P(PlotTexts, TheRegressionsPageHasLegibleNumbersClearOfTitlesAndFrames) {
    const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    int pages = 0;
    for (const auto& drawn : pages_of(GetParam())) {
        if (drawn.page->plot_name != "age regressions" || drawn.what.ends_with("fitted")) continue;
        const auto all = testing::all<picture::Text>(drawn.picture);
        if (all.size() == 1) continue;  // "All": the notice alone
        ++pages;
        std::vector<QRectF> frames;
        for (const auto& f : testing::frame_rects(drawn.picture))
            frames.emplace_back(QPointF(f.x1 * kWidth, (1.0 - f.y2) * kHeight),
                                QPointF(f.x2 * kWidth, (1.0 - f.y1) * kHeight));
        int numbers = 0, titles = 0;
        std::vector<std::pair<const picture::Text*, QRectF>> boxes;
        for (const auto& t : all) {
            const QString text = QString::fromStdString(t.text);
            const double em = t.height * kHeight;
            if (number.match(text).hasMatch()) {
                ++numbers;
                EXPECT_GE(em, 10.0 - 1e-6) << drawn.what << ": " << t.text;
            } else if (text.startsWith(QStringLiteral("Log index at age"))) {
                ++titles;
                EXPECT_GE(em, 8.0) << drawn.what << ": " << t.text;
            }
            boxes.emplace_back(&t, ink(t));
        }
        EXPECT_GT(numbers, 2 * static_cast<int>(frames.size())) << drawn.what;
        EXPECT_EQ(titles, 2 * static_cast<int>(frames.size())) << drawn.what;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t k = i + 1; k < boxes.size(); ++k)
                EXPECT_FALSE(overlap(boxes[i].second, boxes[k].second))
                    << drawn.what << ": " << describe(*boxes[i].first, boxes[i].second)
                    << " covers " << describe(*boxes[k].first, boxes[k].second);
            // Inside a frame stands only the notice of a panel with no values.
            for (const QRectF& frame : frames)
                EXPECT_FALSE(
                    overlap(boxes[i].second, frame) &&
                    !(frame.contains(boxes[i].second) && boxes[i].first->text == plot::kNoValues))
                    << drawn.what << ": " << describe(*boxes[i].first, boxes[i].second)
                    << " on a frame";
        }
    }
    EXPECT_GT(pages, 0);
}

INSTANTIATE_TEST_SUITE_P(Lowestoft, PlotTexts, ::testing::ValuesIn(testing::kRealDataSets),
                         [](const auto& info) { return testing::real_data_test_name(info.param); });

// The spans of text that Ghostscript finds on the pages of PostScript files, read in one
// run, page by page: the ends of their baselines in points from the page's top left corner.
std::vector<std::vector<QRectF>> ghostscript_spans(const std::vector<fs::path>& files,
                                                   std::string* failure) {
    std::string names;
    for (const auto& f : files) names += " " + quoted(f.string());
    const auto run = run_command(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile=-" + names);
    if (run.status != 0) *failure = run.output;
    std::vector<std::vector<QRectF>> pages;
    const QRegularExpression item(
        QStringLiteral("<page>|<span bbox=\"(-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)\""));
    auto matches = item.globalMatch(QString::fromStdString(run.output));
    while (matches.hasNext()) {
        const auto m = matches.next();
        if (m.captured(0) == QStringLiteral("<page>")) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) continue;
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        pages.back().emplace_back(QPointF(std::min(x0, x1), std::min(y0, y1)),
                                  QPointF(std::max(x0, x1), std::max(y0, y1)));
    }
    return pages;
}

// The formats place and stretch texts alike; PostScript, read back by Ghostscript with the
// metrics of its own Helvetica, stands for them all.
TEST(PlotTextsSaved, EveryTextOfTheIrishSeaPagesLiesInsideThePictureOfAPostScriptFile) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    const auto& pages = pages_of("her.27.nirs_IrishSea");
    if (pages.empty()) GTEST_SKIP() << "no real data in " << SHARED_DATA_DIR;
    // The picture on the portrait A4 page, turned a quarter turn; from the top left corner.
    const devices::PostScriptPlacement place = devices::place_on_paper(devices::plot_aspect);
    ASSERT_TRUE(place.landscape);
    const QRectF picture(QPointF(595.0 - (place.y + place.height), 842.0 - (place.x + place.width)),
                         QPointF(595.0 - place.y, 842.0 - place.x));
    const QRectF room = picture.adjusted(-0.5, -0.5, 0.5, 0.5);
    const test_helpers::TempDir dir("plot-texts");
    std::vector<fs::path> files;
    for (const auto& drawn : pages) {
        files.push_back(dir / ("page" + std::to_string(files.size()) + ".ps"));
        write_bytes(files.back(),
                    devices::vector_file_bytes(devices::PlotFileFormat::postscript, drawn.picture));
    }
    std::string failure;
    const auto spans = ghostscript_spans(files, &failure);
    EXPECT_EQ(failure, "");
    ASSERT_EQ(spans.size(), pages.size());
    int found = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (const QRectF& span : spans[i]) {
            ++found;
            // A baseline has no height, so a span is a line: its ends count.
            EXPECT_TRUE(room.contains(span.topLeft()) && room.contains(span.bottomRight()))
                << pages[i].what << ": a text from " << span.left() << "," << span.top() << " to "
                << span.right() << "," << span.bottom() << " pt";
        }
    }
    EXPECT_GT(found, 1000);
}

}  // namespace
}  // namespace kovra::gui
