/*
 * Tests decode_jpeg on fixture pictures read from QEL_TEST_DATA_DIR and on byte strings cut short
 * or scrambled from them. Helpers read a fixture, pass the bytes of a std::string to the decoder,
 * and compare single pixels with a tolerance. The failure tests hold the decoder to its contract:
 * every failure has a non-empty error, a width of zero and no pixels.
 */
#include "imaging/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace qel {
namespace {

std::string fixture(const std::string& name) {
    return test_helpers::read_file(std::string(QEL_TEST_DATA_DIR) + "/" + name);
}

JpegImage decode(const std::string& bytes) {
    return decode_jpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void expect_pixel(const JpegImage& image, int x, int y, int r, int g, int b) {
    // Rows of width × 3 bytes run from the top. Pixel (13, 7) of a 16-wide picture starts at (7 ×
    // 16 + 13) × 3 = 375.
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
    // JPEG is lossy: a few levels either way.
    EXPECT_NEAR(image.rgb[at], r, 6) << "red at " << x << "," << y;
    EXPECT_NEAR(image.rgb[at + 1], g, 6) << "green at " << x << "," << y;
    EXPECT_NEAR(image.rgb[at + 2], b, 6) << "blue at " << x << "," << y;
}

TEST(JpegDecoder, DecodesColourPictureRowByRowFromTheTop) {
    // 16 × 8 pixels: the left half red, the right half blue.
    const JpegImage image = decode(fixture("two_colours.jpg"));
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    ASSERT_EQ(image.rgb.size(), 16u * 8u * 3u);
    // The pixels tested lie well away from the seam between the halves at x = 8.
    expect_pixel(image, 2, 0, 220, 30, 20);
    expect_pixel(image, 13, 7, 20, 40, 200);
}

// A grey picture still comes out with 3 bytes per pixel, because the decoder asks libjpeg for RGB
// output.
TEST(JpegDecoder, GreyPictureComesOutAsRgb) {
    const JpegImage image = decode(fixture("grey.jpg"));
    ASSERT_TRUE(image.ok()) << image.error;
    ASSERT_EQ(image.rgb.size(), 8u * 8u * 3u);
    expect_pixel(image, 4, 4, 128, 128, 128);
}

TEST(JpegDecoder, DamagedDataFailsWithAMessageAndAnEmptyPicture) {
    const std::string good = fixture("two_colours.jpg");
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message_part;  // null: any message
    };
    // The empty string fails in decode_jpeg's own check for size 0, which gives "Empty JPEG data".
    // The other texts are libjpeg's own messages. Cutting off the last 2 bytes removes the end
    // marker, and the warning libjpeg gives for that fails the decoding too.
    const Case cases[] = {
        {"nothing", "", "Empty"},
        {"text", "This is not a picture at all.", "Not a JPEG file"},
        {"header only", good.substr(0, 20), nullptr},
        {"truncated", good.substr(0, good.size() / 2), "Premature end"},
        {"last marker missing", good.substr(0, good.size() - 2), "Premature end"},
    };
    for (const Case& c : cases) {
        const JpegImage image = decode(c.bytes);
        EXPECT_FALSE(image.ok()) << c.what;
        EXPECT_FALSE(image.error.empty()) << c.what;
        if (c.message_part) {
            EXPECT_NE(image.error.find(c.message_part), std::string::npos)
                << c.what << ": " << image.error;
        }
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_TRUE(image.rgb.empty()) << c.what;
    }
}

TEST(JpegDecoder, EveryTruncationAndNoiseFailsCleanly) {
    const std::string good = fixture("two_colours.jpg");
    // Every prefix shorter than the whole file, the empty one included, must fail.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decode(good.substr(0, n)).ok()) << "first " << n << " bytes";
    // Random bytes after a valid start of image: never a crash, whatever the outcome.
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        std::string noisy = good;
        // The first byte changed lies between 2 and 41, and after it every 1st to 30th byte is
        // changed.
        for (std::size_t i = 2 + std::rand() % 40; i < noisy.size(); i += 1 + std::rand() % 30)
            noisy[i] = static_cast<char>(std::rand());
        const JpegImage image = decode(noisy);
        // Noise may still decode; then the pixel buffer must match the dimensions, and otherwise
        // it must be empty.
        if (image.ok()) {
            EXPECT_EQ(image.rgb.size(), static_cast<std::size_t>(image.width) * image.height * 3);
        } else {
            EXPECT_TRUE(image.rgb.empty());
        }
    }
}

}  // namespace
}  // namespace qel
