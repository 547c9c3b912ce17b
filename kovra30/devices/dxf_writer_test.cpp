#include "dxf_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "picture/text_metrics.h"
#include "temp_dir.h"
#include "testing/device_output.h"
#include "testing/dxf_reader.h"
#include "testing/test_picture.h"

namespace kovra::devices {
namespace {

using namespace testing;

TEST(AutocadColourIndex, NamedColoursGetTheirIndicesOthersTheNearest) {
    const struct {
        picture::Colour colour;
        int index;
    } cases[] = {
        {{255, 0, 0}, 1},     {{255, 255, 0}, 2}, {{0, 255, 0}, 3}, {{0, 255, 255}, 4},
        {{0, 0, 255}, 5},     {{255, 0, 255}, 6}, {{0, 0, 0}, 7},   {{255, 255, 255}, 7},
        {{255, 128, 0}, 30},                       // orange: the hue 30 degrees
        {{128, 128, 128}, 8}, {{0, 0, 120}, 174},  // dark blue: a darker shade of hue 240
    };
    for (const auto& c : cases) {
        EXPECT_EQ(autocad_colour_index(c.colour), c.index)
            << int(c.colour.red) << ',' << int(c.colour.green) << ',' << int(c.colour.blue);
    }
}

double number(const std::vector<std::string>& words, std::size_t i) {
    return std::stod(words.at(i));
}

TEST(DxfDrawing, EzdxfReadsThePicture) {
    ASSERT_TRUE(std::filesystem::exists(DXF_READER_PYTHON))
        << DXF_READER_PYTHON << " is missing: install the package python3 (scripts/setup.sh does).";
    const auto probe = run_command(std::string(DXF_READER_PYTHON) + " -c 'import ezdxf'");
    ASSERT_EQ(probe.status, 0) << "ezdxf is missing: install the package python3-ezdxf "
                                  "(scripts/setup.sh does).\n"
                               << probe.output;
    test_helpers::TempDir dir("dxf-test");
    write_bytes(dir / "plot.dxf", dxf_drawing(fixture_picture()));
    DxfFacts dxf = read_with_ezdxf(dir / "plot.dxf");

    EXPECT_EQ(dxf.version, "AC1009");
    EXPECT_EQ(dxf.audit_errors, 0);
    // DASHED: 2 mm on, 1 mm off.
    EXPECT_EQ(dxf.linetypes["DASHED"], (std::vector<double>{3.0, 2.0, -1.0}));

    // Two-point lines and the plus sign's strokes are LINEs; the frame, the dashed line and
    // the disc POLYLINEs; the fill has no entity.
    EXPECT_EQ(dxf.counts["LINE"], 4);
    EXPECT_EQ(dxf.counts["POLYLINE"], 3);
    EXPECT_EQ(dxf.counts["TEXT"], 4);
    EXPECT_EQ(dxf.counts.size(), 3u);

    // 270 mm wide, 270 / 1.49 high.
    const double width = 270.0, height = 270.0 / 1.49;
    auto x = [&](double nx) { return nx * width; };
    auto y = [&](double ny) { return ny * height; };
    int red = 0, blue = 0;
    for (const auto& l : dxf.lines) {
        if (l[1] == "1" && std::abs(number(l, 4) - y(red_line_y)) < 1e-3) {
            EXPECT_NEAR(number(l, 3), x(0.20), 1e-3);
            EXPECT_NEAR(number(l, 5), x(0.90), 1e-3);
            EXPECT_NEAR(number(l, 6), y(red_line_y), 1e-3);
            ++red;
        }
        if (l[1] == "5") {
            EXPECT_NEAR(number(l, 4), y(zero_line_y), 1e-3);
            EXPECT_NEAR(number(l, 3), x(frame.x1), 1e-3);
            EXPECT_NEAR(number(l, 5), x(frame.x2), 1e-3);
            ++blue;
        }
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);

    int dashed = 0, discs = 0;
    for (const auto& p : dxf.polylines) {
        if (p[2] == "DASHED") {
            ASSERT_EQ(p.size(), 5u + 9u);
            EXPECT_EQ(p[3], "128");  // the pattern runs on across the vertices
            EXPECT_NEAR(number(p, 8), x(dashed_via.x), 1e-3);
            EXPECT_NEAR(number(p, 9), y(dashed_via.y), 1e-3);
            ++dashed;
        }
        if (p[1] == "6") {
            // A closed donut without hole: two half circles r / 2 from the centre, r wide.
            const double r = marker_size / 2.0 * height;
            ASSERT_EQ(p.size(), 5u + 6u);
            EXPECT_EQ(p[3], "1");
            EXPECT_NEAR(number(p, 4), r, 1e-3);
            EXPECT_NEAR((number(p, 5) + number(p, 8)) / 2.0, x(disc_at.x), 1e-3);
            EXPECT_NEAR(number(p, 8) - number(p, 5), r, 1e-3);
            EXPECT_NEAR(number(p, 6), y(disc_at.y), 1e-3);
            EXPECT_EQ(number(p, 7), 1.0);
            EXPECT_EQ(number(p, 10), 1.0);
            ++discs;
        }
    }
    EXPECT_EQ(dashed, 1);
    EXPECT_EQ(discs, 1);

    // Texts: halign, valign, height (the capital height: 0.716 of the em), rotation,
    // width factor, alignment point. Windows-1252 carries the O with stroke and the en dash;
    // the sign >= goes as \U+2265, and the percent signs of "%%" as "%%%" each.
    std::map<std::string, std::vector<std::string>> texts;
    for (const auto& [facts, value] : dxf.texts) texts[value] = facts;
    ASSERT_TRUE(texts.count("Year effects in \xC3\x98resund"));
    ASSERT_TRUE(texts.count("Year \xE2\x80\x93 index \\U+2265 2"));
    ASSERT_TRUE(texts.count("Log index (age 2)"));
    ASSERT_TRUE(texts.count("age (3\\4) 50%%%%%%"));
    const auto& title_facts = texts["Year effects in \xC3\x98resund"];
    EXPECT_EQ(title_facts[2], "1");  // centre
    EXPECT_EQ(title_facts[3], "2");  // middle
    EXPECT_NEAR(number(title_facts, 4), 0.716 * 0.04 * height, 1e-3);
    EXPECT_EQ(number(title_facts, 5), 0.0);
    EXPECT_NEAR(number(title_facts, 6), 0.013333 * width / (0.441 * 0.04 * height), 1e-3);
    EXPECT_NEAR(number(title_facts, 7), x(title_at.x), 1e-3);
    EXPECT_NEAR(number(title_facts, 8), y(title_at.y), 1e-3);
    // Where the baseline starts, for a reader that ignores the alignment: half the title's
    // length left of its anchor, measured by the widths of its characters.
    const double title_length =
        picture::advance_em(title) / picture::kArialMeanAdvance * 0.013333 * width;
    EXPECT_NEAR(number(title_facts, 9), x(title_at.x) - title_length / 2.0, 1e-3);
    const auto& y_title_facts = texts["Log index (age 2)"];
    EXPECT_EQ(number(y_title_facts, 5), 90.0);
    EXPECT_NEAR(number(y_title_facts, 7), x(y_title_at.x), 1e-3);
    EXPECT_NEAR(number(y_title_facts, 8), y(y_title_at.y), 1e-3);
    const auto& label_facts = texts["age (3\\4) 50%%%%%%"];
    EXPECT_EQ(label_facts[2], "0");  // left
    EXPECT_EQ(label_facts[3], "1");  // bottom
}

}  // namespace
}  // namespace kovra::devices
