#include "wmf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <regex>
#include <set>

#include "temp_dir.h"
#include "testing/device_output.h"
#include "testing/test_picture.h"

namespace kovra::devices {
namespace {

using namespace testing;

std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b.at(at)) |
                                      (static_cast<unsigned char>(b.at(at + 1)) << 8));
}
std::uint32_t u32(const std::string& b, std::size_t at) {
    return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}
int s16(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(u16(b, at));
}

struct Record {
    std::uint16_t function;
    std::string params;
};

TEST(WindowsMetafile, HeadersAndRecordsAreWellFormed) {
    const std::string wmf = windows_metafile(fixture_picture());

    // Placeable header: key, bounding box 6 in x 6/1.49 in at 1440 units an inch, checksum.
    ASSERT_GE(wmf.size(), 22u + 18u);
    EXPECT_EQ(u32(wmf, 0), 0x9AC6CDD7u);
    EXPECT_EQ(s16(wmf, 6), 0);
    EXPECT_EQ(s16(wmf, 8), 0);
    EXPECT_EQ(s16(wmf, 10), 8640);
    EXPECT_EQ(s16(wmf, 12), 5799);
    EXPECT_EQ(u16(wmf, 14), 1440);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= u16(wmf, i);
    EXPECT_EQ(u16(wmf, 20), checksum);

    // Metafile header, then records whose sizes add up to the file.
    EXPECT_EQ(u16(wmf, 22), 1);
    EXPECT_EQ(u16(wmf, 24), 9);
    EXPECT_EQ(u16(wmf, 26), 0x0300);
    EXPECT_EQ(u32(wmf, 28) * 2, wmf.size() - 22);
    const unsigned objects = u16(wmf, 32);
    const std::uint32_t max_record = u32(wmf, 34);

    std::vector<Record> records;
    std::uint32_t largest = 0;
    std::size_t at = 40;
    while (at < wmf.size()) {
        const std::uint32_t words = u32(wmf, at);
        ASSERT_GE(words, 3u);
        ASSERT_LE(at + words * 2, wmf.size());
        records.push_back({u16(wmf, at + 4), wmf.substr(at + 6, words * 2 - 6)});
        largest = std::max(largest, words);
        at += words * 2;
    }
    EXPECT_EQ(at, wmf.size());
    EXPECT_EQ(largest, max_record);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().function, 0x0000);  // end of file
    EXPECT_TRUE(records.back().params.empty());

    std::map<std::uint16_t, int> count;
    for (const auto& r : records) {
        ++count[r.function];
        // Every selected or deleted object lies in the object table.
        if (r.function == 0x012D || r.function == 0x01F0) {
            EXPECT_LT(u16(r.params, 0), objects);
        }
    }
    EXPECT_EQ(count[0x0521], 4);  // TEXTOUT
    EXPECT_EQ(count[0x0418], 1);  // ELLIPSE
    EXPECT_EQ(count[0x041B], 1);  // RECTANGLE, the clearing
    EXPECT_EQ(count[0x0325], 6);  // POLYLINE: four lines and the plus sign's two strokes

    // Fonts: em 0.04 of 5799 units (negative: the em, not the cell), mean width 0.013333 of
    // 8640, escapement 0 or 90 degrees; the label's em 0.0266667, width 0.0088887.
    std::set<std::array<int, 3>> fonts;
    for (const auto& r : records) {
        if (r.function != 0x02FB) continue;
        fonts.insert({s16(r.params, 0), s16(r.params, 2), s16(r.params, 4)});
        EXPECT_EQ(s16(r.params, 6), s16(r.params, 4));  // orientation as escapement
        EXPECT_EQ(r.params.substr(18), std::string("Arial\0", 6));
    }
    EXPECT_EQ(fonts,
              (std::set<std::array<int, 3>>{{-232, 115, 0}, {-232, 115, 900}, {-155, 77, 0}}));
}

// One element of libwmf's SVG, with its attributes.
struct SvgElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string content;
};

std::vector<SvgElement> svg_elements(const std::string& svg) {
    std::vector<SvgElement> elements;
    const std::regex element(R"(<(text|polyline|ellipse|rect)\s([^>]*?)/?>(?:([^<]*)</text>)?)");
    const std::regex attribute(R"re((\w[\w:-]*)="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        SvgElement e{(*it)[1], {}, (*it)[3]};
        const std::string attributes = (*it)[2];
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a) {
            e.attributes[(*a)[1]] = (*a)[2];
        }
        if (!e.content.empty() && e.content.front() == '\n') e.content.erase(0, 1);
        while (!e.content.empty() && std::isspace(static_cast<unsigned char>(e.content.front()))) {
            e.content.erase(0, 1);
        }
        elements.push_back(e);
    }
    return elements;
}

std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    const std::regex number(R"(-?\d+(\.\d+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it) {
        out.push_back(std::stod(it->str()));
    }
    return out;
}

TEST(WindowsMetafile, LibwmfDrawsThePicture) {
    REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
    test_helpers::TempDir dir("wmf-test");
    write_bytes(dir / "plot.wmf", windows_metafile(fixture_picture()));
    const auto convert = run_command("wmf2svg -o " + quoted((dir / "plot.svg").string()) + " " +
                                     quoted((dir / "plot.wmf").string()));
    ASSERT_EQ(convert.status, 0) << convert.output;
    const std::string svg = test_helpers::read_file(dir / "plot.svg");

    std::smatch size;
    ASSERT_TRUE(
        std::regex_search(svg, size, std::regex(R"re(<svg width="(\d+)" height="(\d+)")re")));
    const double width = std::stod(size[1]), height = std::stod(size[2]);
    EXPECT_NEAR(width / height, 1.49, 0.01);
    auto x = [&](double nx) { return nx * width; };
    auto y = [&](double ny) { return (1.0 - ny) * height; };

    // Texts, in Windows-1252 as written (libwmf passes the bytes through): the title with
    // its O with stroke, the x title with an en dash and "?" for the sign >=.
    std::map<std::string, SvgElement> texts;
    for (const auto& e : svg_elements(svg)) {
        if (e.name == "text") texts[e.content] = e;
    }
    ASSERT_EQ(texts.size(), 4u) << svg;
    ASSERT_TRUE(texts.count("Year effects in \xD8resund")) << svg;
    ASSERT_TRUE(texts.count("Year \x96 index ? 2")) << svg;
    ASSERT_TRUE(texts.count("Log index (age 2)")) << svg;
    ASSERT_TRUE(texts.count("age (3\\4) 50%%")) << svg;

    // libwmf gives where each baseline starts. The title: em 0.04 of the height, centred
    // on its anchor (so starting before it), its baseline half a cap height below it.
    const double half_cap = 0.358 * 0.04 * height;
    const auto& title_text = texts["Year effects in \xD8resund"];
    EXPECT_NE(title_text.attributes.at("style").find("font-size:20.4"), std::string::npos);
    const auto title_matrix = numbers(title_text.attributes.at("transform"));
    ASSERT_EQ(title_matrix.size(), 6u);
    EXPECT_LT(title_matrix[4], x(title_at.x) - 20.0);
    EXPECT_NEAR(title_matrix[5], y(title_at.y) + half_cap, 1.0);
    // The left-aligned label starts at its anchor, its baseline a descent above it.
    const auto label_matrix = numbers(texts["age (3\\4) 50%%"].attributes.at("transform"));
    ASSERT_EQ(label_matrix.size(), 6u);
    EXPECT_NEAR(label_matrix[4], x(label_at.x), 1.0);
    EXPECT_NEAR(label_matrix[5], y(label_at.y) - 0.212 * 0.0266667 * height, 1.0);
    // The y title is turned a quarter turn counter-clockwise, centred on its anchor along
    // the axis, its baseline half a cap height to the right of it.
    const auto y_matrix = numbers(texts["Log index (age 2)"].attributes.at("transform"));
    ASSERT_EQ(y_matrix.size(), 6u);
    EXPECT_NEAR(y_matrix[0], 0.0, 1e-6);
    EXPECT_NEAR(y_matrix[1], -1.0, 1e-6);
    EXPECT_NEAR(y_matrix[4], x(y_title_at.x) + half_cap, 1.0);
    EXPECT_GT(y_matrix[5], y(y_title_at.y) + 20.0);

    // Lines: the red one, the blue zero line, the dashed one; the magenta disc.
    int red_lines = 0, blue_lines = 0, dashed_lines = 0, discs = 0;
    for (const auto& e : svg_elements(svg)) {
        const std::string style = e.attributes.count("style") ? e.attributes.at("style") : "";
        if (e.name == "polyline") {
            const auto p = numbers(e.attributes.at("points"));
            if (style.find("stroke:red") != std::string::npos && p.size() == 4 &&
                std::abs(p[1] - y(red_line_y)) < 0.5 && std::abs(p[3] - y(red_line_y)) < 0.5) {
                EXPECT_NEAR(p[0], x(0.20), 0.5);
                EXPECT_NEAR(p[2], x(0.90), 0.5);
                ++red_lines;
            }
            if (style.find("stroke:blue") != std::string::npos) {
                ASSERT_EQ(p.size(), 4u);
                EXPECT_NEAR(p[1], y(zero_line_y), 0.5);
                ++blue_lines;
            }
            if (style.find("stroke-dasharray:none") == std::string::npos) {
                ASSERT_EQ(p.size(), 6u);
                EXPECT_NEAR(p[2], x(dashed_via.x), 0.5);
                EXPECT_NEAR(p[3], y(dashed_via.y), 0.5);
                ++dashed_lines;
            }
        }
        if (e.name == "ellipse") {
            EXPECT_NE(style.find("fill:fuchsia"), std::string::npos);
            EXPECT_NEAR(std::stod(e.attributes.at("cx")), x(disc_at.x), 0.5);
            EXPECT_NEAR(std::stod(e.attributes.at("cy")), y(disc_at.y), 0.5);
            EXPECT_NEAR(std::stod(e.attributes.at("ry")), marker_size / 2.0 * height, 0.5);
            ++discs;
        }
    }
    EXPECT_EQ(red_lines, 1);
    EXPECT_EQ(blue_lines, 1);
    EXPECT_EQ(dashed_lines, 1);
    EXPECT_EQ(discs, 1);
}

}  // namespace
}  // namespace kovra::devices
