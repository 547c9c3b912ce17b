#include "postscript_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "temp_dir.h"
#include "testing/device_output.h"
#include "testing/test_picture.h"

namespace kovra::devices {
namespace {

using namespace testing;
using picture::Point;

TEST(PostScriptPlacement, FitsThePictureIntoThePaperLessMarginsTurnedAsItsShapeWants) {
    // A4 is 595 x 842 pt; 36 pt margins leave 770 x 523 across the page, 523 x 770 along it.
    const auto wide = place_on_paper(1.49);
    EXPECT_TRUE(wide.landscape);
    EXPECT_DOUBLE_EQ(wide.width, 770.0);
    EXPECT_NEAR(wide.height, 516.78, 0.01);
    EXPECT_DOUBLE_EQ(wide.x, 36.0);
    EXPECT_NEAR(wide.y, (595.0 - 516.78) / 2.0, 0.01);

    const auto tall = place_on_paper(0.5);
    EXPECT_FALSE(tall.landscape);
    EXPECT_DOUBLE_EQ(tall.height, 770.0);
    EXPECT_DOUBLE_EQ(tall.width, 385.0);
    EXPECT_DOUBLE_EQ(tall.x, (595.0 - 385.0) / 2.0);
}

// The fixture rendered by Ghostscript at 72 dpi: one pixel a point of the portrait A4 page,
// on which the landscape picture lies turned a quarter turn, its top towards the page's
// left edge.
class PostScriptRendering : public ::testing::Test {
  protected:
    static constexpr double width = 770.0;
    static constexpr double height = 770.0 / 1.49;
    static constexpr double left = 36.0;
    static constexpr double bottom = (595.0 - height) / 2.0;

    static std::pair<int, int> pixel(Point p) {
        const double x = left + p.x * width, y = bottom + p.y * height;
        return {static_cast<int>(std::floor(595.0 - y)), static_cast<int>(std::floor(842.0 - x))};
    }

    // Whether a pixel of exactly this colour lies within `radius` pixels of the point.
    bool colour_near(Point p, std::array<int, 3> colour, int radius = 2) const {
        const auto [cx, cy] = pixel(p);
        for (int y = cy - radius; y <= cy + radius; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if (image.at(x, y) == colour) return true;
            }
        }
        return false;
    }

    // The bounds, in picture coordinates, of the dark pixels within a picture rectangle.
    picture::Rect ink(picture::Rect area) const {
        picture::Rect found{1e9, 1e9, -1e9, -1e9};
        const auto [x1, y1] = pixel({area.x1, area.y2});
        const auto [x2, y2] = pixel({area.x2, area.y1});
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                const auto c = image.at(x, y);
                if (c[0] + c[1] + c[2] > 300) continue;
                const double px = (842.0 - y - 0.5 - left) / width;
                const double py = (595.0 - x - 0.5 - bottom) / height;
                found = {std::min(found.x1, px), std::min(found.y1, py), std::max(found.x2, px),
                         std::max(found.y2, py)};
            }
        }
        return found;
    }

    void SetUp() override {
        REQUIRE_PROGRAM("gs", "ghostscript");
        PageOptions page;
        page.title = "KOVRA 3.0 : year effects";
        write_bytes(dir / "plot.ps", postscript_document(fixture_picture(), page));
        const auto render = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -o " +
                                        quoted((dir / "plot.ppm").string()) + " " +
                                        quoted((dir / "plot.ps").string()));
        ASSERT_EQ(render.status, 0) << render.output;
        ASSERT_EQ(render.output, "") << "Ghostscript complained";
        image = read_ppm(test_helpers::read_file(dir / "plot.ppm"));
        ASSERT_EQ(image.width, 595);
        ASSERT_EQ(image.height, 842);
    }

    test_helpers::TempDir dir{"ps-test"};
    Image image;
};

TEST_F(PostScriptRendering, LinesAndMarkersLandWhereThePictureHasThem) {
    constexpr std::array<int, 3> black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0},
        blue{0, 0, 255}, magenta{255, 0, 255};
    EXPECT_TRUE(colour_near({0.5, red_line_y}, red));
    EXPECT_TRUE(colour_near({0.21, red_line_y}, red));
    EXPECT_FALSE(colour_near({0.5, red_line_y + 0.03}, red, 4));
    EXPECT_TRUE(colour_near({0.6, zero_line_y}, blue));
    EXPECT_TRUE(colour_near({frame.x1, frame.y2}, black));
    EXPECT_TRUE(colour_near({frame.x2, 0.4}, black));
    EXPECT_TRUE(colour_near({0.6, 0.78}, white, 0));

    // The disc is filled; the plus sign has arms but nothing between them.
    const double r = marker_size / 2.0;
    EXPECT_TRUE(colour_near(disc_at, magenta, 0));
    EXPECT_TRUE(colour_near({disc_at.x, disc_at.y + 0.6 * r}, magenta, 0));
    EXPECT_FALSE(colour_near({disc_at.x, disc_at.y + 1.4 * r}, magenta, 1));
    EXPECT_TRUE(colour_near(plus_at, red, 1));
    EXPECT_TRUE(colour_near({plus_at.x, plus_at.y + 0.8 * r}, red, 1));
    EXPECT_FALSE(colour_near({plus_at.x + 0.4 * r, plus_at.y + 0.5 * r}, red, 1));

    // Along the dashed line (6 pt on, 3 pt off) about a third of the way lies in gaps. The
    // line runs along the page's rows: one sample a row, looking a pixel to either side.
    const auto [from_col, from_row] = pixel(dashed_from);
    const auto [via_col, via_row] = pixel(dashed_via);
    int inked = 0, samples = 0;
    for (int row = via_row + 1; row < from_row; ++row, ++samples) {
        const double t = double(row - from_row) / (via_row - from_row);
        const int col = static_cast<int>(std::lround(from_col + t * (via_col - from_col)));
        if (image.at(col - 1, row) == black || image.at(col, row) == black ||
            image.at(col + 1, row) == black) {
            ++inked;
        }
    }
    EXPECT_NEAR(double(inked) / samples, 2.0 / 3.0, 0.1);
}

TEST_F(PostScriptRendering, TextsStandAlignedOnTheirAnchors) {
    // The title is centred on its anchor, its capitals centred across it (cap height 0.716
    // em, the em 0.04 of the picture's height); it has no descenders.
    const auto title_ink = ink({0.2, 0.86, 0.9, 0.99});
    EXPECT_NEAR((title_ink.x1 + title_ink.x2) / 2.0, title_at.x, 0.01);
    EXPECT_NEAR(title_ink.y2, title_at.y + 0.358 * 0.04, 3.0 / height);
    EXPECT_NEAR(title_ink.y1, title_at.y - 0.358 * 0.04, 3.0 / height);

    // The y-axis title runs upwards, centred on its anchor.
    const auto y_title_ink = ink({0.0, 0.2, 0.13, 0.8});
    EXPECT_GT((y_title_ink.y2 - y_title_ink.y1) * height,
              4.0 * (y_title_ink.x2 - y_title_ink.x1) * width);
    EXPECT_NEAR((y_title_ink.y1 + y_title_ink.y2) / 2.0, y_title_at.y, 0.01);

    // The label starts at its anchor, its descenders reaching down to it.
    const auto label_ink = ink({0.73, 0.24, 0.93, 0.33});
    EXPECT_NEAR(label_ink.x1, label_at.x, 0.005);
    EXPECT_NEAR(label_ink.y1, label_at.y, 3.0 / height);
}

TEST_F(PostScriptRendering, TextsAreFoundInTheRenderedPage) {
    const auto text = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - " +
                                  quoted((dir / "plot.ps").string()));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find("Year effects in \xC3\x98resund"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Log index (age 2)"), std::string::npos) << text.output;
    // The en dash and the sign "greater or equal", beyond Latin-1, by their glyph names.
    EXPECT_NE(text.output.find("Year \xE2\x80\x93 index \xE2\x89\xA5 2"), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("age (3\\4) 50%%"), std::string::npos) << text.output;
}

// Texts beyond Latin-1: a series name with an en dash and a euro sign, the Cyrillic
// alphabet (more characters than one font's free codes hold), Greek, and a text that
// needs two fonts; Ghostscript finds each text whole and draws the Cyrillic glyphs.
TEST(PostScriptDocument, CharactersBeyondLatin1KeepTheirGlyphs) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    std::string cyrillic;
    for (char32_t c = 0x410; c <= 0x44F; ++c) {
        cyrillic += static_cast<char>(0xC0 | (c >> 6));
        cyrillic += static_cast<char>(0x80 | (c & 0x3F));
    }
    const std::string series = "SNS Z\xC3\xBCrich\xE2\x80\x93\xE2\x82\xAC";
    const std::string greek = "\xCE\xB1\xCE\xB2\xCE\xB3 \xCE\xA9";  // alpha beta gamma Omega
    const std::string mixed = "\xD0\x96 \xE2\x80\x93 \xCE\xB1";     // Zhe, en dash, alpha
    picture::Picture picture;
    const std::pair<const std::string*, double> rows[] = {
        {&series, 0.8}, {&cyrillic, 0.6}, {&greek, 0.4}, {&mixed, 0.2}};
    for (const auto& [content, y] : rows) {
        picture::Text t = text({0.05, y}, content->c_str());
        t.h_align = picture::HAlign::left;
        picture.items.push_back(t);
    }
    PageOptions page;
    page.aspect = 0.8;  // upright, so that every text runs along the page
    const std::string ps = postscript_document(picture, page);
    EXPECT_NE(ps.find("/Fonts [/Helvetica-KovraPlot /Helvetica-KovraPlot1] def"),
              std::string::npos);
    EXPECT_EQ(ps.find_first_of(std::string("\0\x7F\x80\xFF", 4)), std::string::npos)
        << "7-bit clean";

    test_helpers::TempDir dir("ps-test");
    write_bytes(dir / "beyond.ps", ps);
    const auto found = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - " +
                                   quoted((dir / "beyond.ps").string()));
    ASSERT_EQ(found.status, 0) << found.output;
    for (const auto& [content, y] : rows)
        EXPECT_NE(found.output.find(*content), std::string::npos) << *content << "\n"
                                                                  << found.output;

    const auto render = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -o - " +
                                    quoted((dir / "beyond.ps").string()));
    ASSERT_EQ(render.status, 0);
    const Image image = read_ppm(render.output);
    ASSERT_EQ(image.width, 595);
    // The picture, 616 x 770 pt, stands 36 pt from the top; the Cyrillic row 0.6 up it.
    const int row = static_cast<int>(36.0 + 0.4 * 770.0);
    int inked = 0;
    for (int y = row - 12; y <= row + 12; ++y)
        for (int x = 0; x < image.width; ++x) inked += image.at(x, y)[0] < 128;
    EXPECT_GT(inked, 500) << "the Cyrillic glyphs are drawn";
}

TEST(PostScriptDocument, APortraitPictureStandsUprightAndAnEmptyOneIsABlankPage) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    test_helpers::TempDir dir("ps-test");
    picture::Picture tall;
    tall.items.push_back(line({{0.1, 0.75}, {0.9, 0.75}}, red));
    PageOptions page;
    page.aspect = 0.5;
    write_bytes(dir / "tall.ps", postscript_document(tall, page));
    write_bytes(dir / "empty.ps", postscript_document(picture::Picture{}));
    for (const char* name : {"tall", "empty"}) {
        const auto render = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -o " +
                                        quoted((dir / (std::string(name) + ".ppm")).string()) +
                                        " " + quoted((dir / (std::string(name) + ".ps")).string()));
        ASSERT_EQ(render.status, 0) << render.output;
        EXPECT_EQ(render.output, "");
    }
    // 385 x 770 pt, centred: the line at 3/4 of the height, rows counted from the top.
    const Image image = read_ppm(test_helpers::read_file(dir / "tall.ppm"));
    const int row = static_cast<int>(842.0 - (36.0 + 0.75 * 770.0));
    bool found = false;
    for (int y = row - 2; y <= row + 2; ++y)
        found = found || image.at(297, y) == std::array{255, 0, 0};
    EXPECT_TRUE(found);
    EXPECT_NE(postscript_document(tall, page).find("%%Orientation: Portrait"), std::string::npos);
}

TEST(PostScriptDocument, NoLineIsLongerThan255CharactersAndLongTextsStayWhole) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    picture::Picture picture;
    std::string long_text;
    for (int i = 0; i < 60; ++i) long_text += "(\xC3\x98)";  // each "(O with stroke)" 9 bytes
    picture::Text small = text({0.0, 0.5}, long_text.c_str());
    small.height = 0.002;
    small.char_width = 0.0005;
    small.h_align = picture::HAlign::left;
    picture.items.push_back(small);
    std::vector<picture::Point> many;
    for (int i = 0; i < 500; ++i) many.push_back({i / 500.0, 0.25});
    picture.items.push_back(line(many, red));

    const std::string ps = postscript_document(picture);
    std::size_t start = 0, longest = 0;
    for (std::size_t end; (end = ps.find('\n', start)) != std::string::npos; start = end + 1) {
        longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 255u);

    test_helpers::TempDir dir("ps-test");
    write_bytes(dir / "long.ps", ps);
    const auto text_found = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - " +
                                        quoted((dir / "long.ps").string()));
    ASSERT_EQ(text_found.status, 0) << text_found.output;
    std::string expected;
    for (int i = 0; i < 60; ++i) expected += "(\xC3\x98)";
    EXPECT_NE(text_found.output.find(expected), std::string::npos) << text_found.output;
}

}  // namespace
}  // namespace kovra::devices
