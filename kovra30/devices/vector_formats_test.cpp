/*
 * Tests rules that hold across the vector writers: numbers come out with a point whatever the
 * global locale, primitives that cannot be placed are dropped without trace, and a shape out of
 * range is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "plot_file_types.h"
#include "testing/test_picture.h"

namespace kovra::devices {
namespace {

using namespace testing;

// A C++ locale that writes numbers the German way.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(VectorFormats, TextFormatsWriteNumbersWithAPointWhateverTheLocale) {
    // The global C++ locale is swapped for one with comma decimals and dot grouping, then restored
    // before the expectations run, so that later tests see the old locale again.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string ps = vector_file_bytes(PlotFileFormat::postscript, fixture_picture());
    const std::string dxf = vector_file_bytes(PlotFileFormat::dxf, fixture_picture());
    std::locale::global(saved);
    // With the default page, the 516.78 pt side lies across the 595 pt page: (595 − 516.78) / 2 ≈
    // 39.1 and 39.1 + 516.78 ≈ 555.9, giving 39 and 556. The 770 pt side runs from 36 to 842 − 36
    // = 806.
    EXPECT_NE(ps.find("%%BoundingBox: 39 36 556 806\n"), std::string::npos);
    EXPECT_NE(ps.find(" 516.78 rectclip"), std::string::npos);
    EXPECT_NE(dxf.find("\r\n 40\r\n5.1898\r\n"), std::string::npos);
    // Any comma at all fails here, so a stray thousands separator is caught as well as a comma
    // decimal point.
    EXPECT_EQ(ps.find(','), std::string::npos);
    EXPECT_EQ(dxf.find(','), std::string::npos);
}

TEST(VectorFormats, APrimitiveThatCannotBePlacedIsLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    picture::Picture broken;
    broken.items.push_back(line({{0.1, 0.1}, {nan, 0.5}}, red));
    broken.items.push_back(line({{0.1, 0.1}}, red));  // a single point
    picture::Marker no_size = marker({0.5, 0.5}, picture::MarkerShape::filled_circle, red);
    no_size.size = 0.0;
    broken.items.push_back(no_size);
    broken.items.push_back(text({0.5, std::numeric_limits<double>::infinity()}, "lost"));
    broken.items.push_back(text({0.5, 0.5}, ""));
    for (const auto& type : plot_file_types) {
        // Bitmap and SVG refuse the picture outright. Every other format must give bytes identical
        // to an empty picture's, so none of the five broken items may leave even a pen or font
        // record behind.
        if (type.format == PlotFileFormat::bitmap || type.format == PlotFileFormat::svg) {
            EXPECT_THROW(vector_file_bytes(type.format, broken), std::invalid_argument);
            continue;
        }
        EXPECT_EQ(vector_file_bytes(type.format, broken),
                  vector_file_bytes(type.format, picture::Picture{}))
            << type.description;
    }
}

TEST(VectorFormats, AShapeOutOfRangeIsRefused) {
    // Zero, negative, far too large and NaN shapes are each tried against every writer listed.
    for (const double aspect : {0.0, -1.49, 100.0, std::numeric_limits<double>::quiet_NaN()}) {
        PageOptions page;
        page.aspect = aspect;
        for (const auto format : {PlotFileFormat::windows_metafile, PlotFileFormat::postscript,
                                  PlotFileFormat::dxf, PlotFileFormat::cgm}) {
            EXPECT_THROW(vector_file_bytes(format, fixture_picture(), page), std::invalid_argument);
        }
    }
}

}  // namespace
}  // namespace kovra::devices
