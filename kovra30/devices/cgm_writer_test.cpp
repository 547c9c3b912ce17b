// No CGM reader is packaged for Debian, so these tests walk the binary encoding themselves
// (testing/cgm_reader.h): element headers, long-form partitions, padding, the order of the
// metafile's parts, and the values of the elements that place the picture.
#include "cgm_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "testing/cgm_reader.h"
#include "testing/test_picture.h"

namespace kovra::devices {
namespace {

using namespace testing;

TEST(CgMetafile, IsAProperMetafileWithThePictureInIt) {
    PageOptions page;
    page.title = "KOVRA 3.0 : year effects";
    const std::vector<Element> cgm = walk(cg_metafile(fixture_picture(), page));
    ASSERT_GE(cgm.size(), 6u);

    // BEGIN METAFILE, METAFILE VERSION 1, descriptor; BEGIN PICTURE, picture descriptor;
    // BEGIN PICTURE BODY, controls, primitives and attributes; END PICTURE; END METAFILE.
    ASSERT_TRUE(cgm.front().is(0, 1));
    EXPECT_EQ(cgm.front().string(0), "KOVRA 3.0 : year effects");
    ASSERT_TRUE(cgm[1].is(1, 1));
    EXPECT_EQ(cgm[1].integer(0), 1);
    ASSERT_TRUE(cgm[cgm.size() - 2].is(0, 5));
    ASSERT_TRUE(cgm.back().is(0, 2));
    std::size_t i = 2;
    while (cgm[i].element_class == 1) ++i;
    ASSERT_TRUE(cgm[i].is(0, 3)) << "BEGIN PICTURE after the metafile descriptor";
    ++i;
    std::map<int, Element> descriptor;
    while (cgm[i].element_class == 2) descriptor[cgm[i].id] = cgm[i], ++i;
    ASSERT_TRUE(cgm[i].is(0, 4)) << "BEGIN PICTURE BODY after the picture descriptor";
    const std::size_t body = i + 1;
    for (std::size_t k = body; k + 2 < cgm.size(); ++k) {
        EXPECT_TRUE(cgm[k].element_class >= 3 && cgm[k].element_class <= 5)
            << "element " << cgm[k].element_class << "," << cgm[k].id << " in the picture body";
    }

    // Metric scaling at 0.01 mm a unit (a 32-bit floating-point real), direct colour,
    // VDC extent 27000 x 27000 / 1.49, white background.
    ASSERT_TRUE(descriptor.count(1) && descriptor.count(2) && descriptor.count(6));
    EXPECT_EQ(descriptor[1].integer(0), 1);
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(descriptor[1].integer(2) & 0xFFFF) << 16) |
        (descriptor[1].integer(4) & 0xFFFF);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(bits), 0.01f);
    EXPECT_EQ(descriptor[2].integer(0), 1);
    EXPECT_EQ(descriptor[6].integers(), (std::vector<int>{0, 0, 27000, 18121}));
    EXPECT_EQ(descriptor[7].colour(), std::string("\xFF\xFF\xFF", 3));

    // The primitives, with the attributes in force when each is drawn.
    struct Drawn {
        Element element;
        std::map<int, Element> attributes;  // by id
    };
    std::vector<Drawn> drawn;
    std::map<int, Element> attributes;
    for (std::size_t k = body; k < cgm.size(); ++k) {
        if (cgm[k].element_class == 5) attributes[cgm[k].id] = cgm[k];
        if (cgm[k].element_class == 4) drawn.push_back({cgm[k], attributes});
    }
    const std::string red("\xFF\0\0", 3), magenta("\xFF\0\xFF", 3), white("\xFF\xFF\xFF", 3);
    auto vdc = [](double v) { return static_cast<int>(std::lround(v)); };
    const double width = 27000, height = 18121;

    std::map<std::string, Drawn> texts;
    int red_lines = 0, dashed = 0, circles = 0, rectangles = 0;
    for (const auto& d : drawn) {
        const Element& e = d.element;
        if (e.is(4, 4)) {
            EXPECT_EQ(e.integer(4), 1) << "final text";
            texts[e.string(6)] = d;
        }
        if (e.is(4, 1) && d.attributes.at(4).colour() == red && e.params.size() == 8 &&
            e.integer(2) == e.integer(6)) {
            if (e.integer(2) == vdc(red_line_y * height)) {
                EXPECT_EQ(e.integers(),
                          (std::vector<int>{vdc(0.2 * width), vdc(red_line_y * height),
                                            vdc(0.9 * width), vdc(red_line_y * height)}));
                EXPECT_EQ(d.attributes.at(2).integer(0), 1);
                ++red_lines;
            }
        }
        if (e.is(4, 1) && d.attributes.at(2).integer(0) == 2) {
            EXPECT_EQ(e.integers(),
                      (std::vector<int>{vdc(dashed_from.x * width), vdc(dashed_from.y * height),
                                        vdc(dashed_via.x * width), vdc(dashed_via.y * height),
                                        vdc(dashed_to.x * width), vdc(dashed_to.y * height)}));
            ++dashed;
        }
        if (e.is(4, 12)) {
            EXPECT_EQ(e.integers(),
                      (std::vector<int>{vdc(disc_at.x * width), vdc(disc_at.y * height),
                                        vdc(marker_size / 2.0 * height)}));
            EXPECT_EQ(d.attributes.at(23).colour(), magenta);
            EXPECT_EQ(d.attributes.at(22).integer(0), 1);  // solid interior
            ++circles;
        }
        if (e.is(4, 11)) {
            EXPECT_EQ(e.integers(), (std::vector<int>{0, 0, 27000, 18121}));
            EXPECT_EQ(d.attributes.at(23).colour(), white);
            EXPECT_EQ(d.attributes.at(30).integer(0), 0);  // no edge
            ++rectangles;
        }
    }
    EXPECT_EQ(red_lines, 1);
    EXPECT_EQ(dashed, 1);
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(rectangles, 1);

    // Texts in Latin-1, and in UTF-8 the one with an en dash and >= (the third character
    // set of the list), anchored at their points with their alignment, the capital height
    // 0.716 of the em, the y title turned upwards.
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_TRUE(texts.count("Year effects in \xD8resund"));
    ASSERT_TRUE(texts.count(x_title));
    ASSERT_TRUE(texts.count("Log index (age 2)"));
    ASSERT_TRUE(texts.count("age (3\\4) 50%%"));
    for (const auto& [bytes, d] : texts)
        EXPECT_EQ(d.attributes.at(19).integer(0), bytes == x_title ? 3 : 1) << bytes;
    EXPECT_EQ(testing::texts(cgm), (std::vector<std::string>{"Year effects in \xC3\x98resund",
                                                             x_title, y_title, label}));
    const Drawn& title_text = texts["Year effects in \xD8resund"];
    EXPECT_EQ(title_text.element.integer(0), vdc(title_at.x * width));
    EXPECT_EQ(title_text.element.integer(2), vdc(title_at.y * height));
    EXPECT_EQ(title_text.attributes.at(15).integer(0), vdc(0.716 * 0.04 * height));
    EXPECT_EQ(title_text.attributes.at(16).integers(), (std::vector<int>{0, 1000, 1000, 0}));
    EXPECT_EQ(title_text.attributes.at(18).integer(0), 2);  // centre
    EXPECT_EQ(title_text.attributes.at(18).integer(2), 3);  // half
    EXPECT_EQ(texts["Log index (age 2)"].attributes.at(16).integers(),
              (std::vector<int>{-1000, 0, 0, 1000}));
    const Drawn& label_text = texts["age (3\\4) 50%%"];
    EXPECT_EQ(label_text.attributes.at(18).integer(0), 1);  // left
    EXPECT_EQ(label_text.attributes.at(18).integer(2), 5);  // bottom
}

TEST(CgMetafile, LongPolylinesAndTextsGoInPartitions) {
    picture::Picture picture;
    std::vector<picture::Point> zigzag;
    for (int k = 0; k < 10000; ++k) zigzag.push_back({k / 10000.0, (k % 2) * 0.5 + 0.25});
    picture.items.push_back(line(zigzag, red));
    const std::string long_text(300, 'x');
    picture.items.push_back(text({0.5, 0.5}, long_text.c_str()));

    const auto cgm = walk(cg_metafile(picture));
    ASSERT_FALSE(cgm.empty());
    EXPECT_TRUE(cgm.back().is(0, 2));
    int polylines = 0, texts = 0;
    for (const auto& e : cgm) {
        if (e.is(4, 1)) {
            ++polylines;
            EXPECT_EQ(e.params.size(), 40000u);
            EXPECT_EQ(e.partitions, 2);
            EXPECT_EQ(e.integer(39996), 26997);  // the last point, x 0.9999 of 27000
            EXPECT_EQ(e.integer(39998), std::lround(0.75 * 18121));
        }
        if (e.is(4, 4)) {
            ++texts;
            EXPECT_EQ(e.string(6), long_text);
        }
    }
    EXPECT_EQ(polylines, 1);
    EXPECT_EQ(texts, 1);
}

}  // namespace
}  // namespace kovra::devices
