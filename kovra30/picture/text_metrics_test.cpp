#include "picture/text_metrics.h"

#include <gtest/gtest.h>

namespace kovra::picture {
namespace {

TEST(TextMetrics, ArialWidthsTheWiderOfArialAndHelveticaAndAnEmForOtherScripts) {
    struct Case {
        const char* utf8;
        double em;
    };
    const Case cases[] = {
        {"W", 0.944},
        {"i", 0.222},
        {" ", 0.278},
        {"0123456789", 5.56},
        {"\xC3\xBC", 0.556},      // u with diaeresis
        {"\xE2\x80\x93", 0.556},  // en dash
        {"\xE2\x82\xAC", 0.556},  // euro sign
        {"\xC2\xB1", 0.584},      // plus-minus: Helvetica's, wider than Arial's 0.549
        {"\xE6\x9D\xB1", 1.0},    // a CJK ideograph: neither font has it
        {"\xFF", 1.0},            // a malformed byte
        {"", 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(advance_em(c.utf8), c.em, 1e-9) << c.utf8;
    // The title of the Irish Sea set is wider than its count of mean characters says.
    const std::string title =
        "FLT01: Northern Ireland acoustic surveys (age disaggregated) (Catch: Thousands) "
        "(Effort: Unknown): log cohort abundance";
    EXPECT_GT(advance_em(title), 1.04 * kArialMeanAdvance * static_cast<double>(title.size()));
}

TEST(TextMetrics, DecodesUtf8WithOneReplacementForEachMalformedSequence) {
    EXPECT_EQ(decode_utf8("Z\xC3\xBCrich\xE2\x80\x93\xE2\x82\xAC"),
              (std::u32string{U'Z', 0xFC, U'r', U'i', U'c', U'h', 0x2013, 0x20AC}));
    EXPECT_EQ(decode_utf8("a\xE2\x82"), (std::u32string{U'a', 0xFFFD}));   // cut short
    EXPECT_EQ(decode_utf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(decode_utf8("\xED\xA0\x80"), (std::u32string{0xFFFD}));      // a surrogate
    EXPECT_EQ(decode_utf8("\xF0\x9F\x90\x9F"), (std::u32string{0x1F41F}));
}

}  // namespace
}  // namespace kovra::picture
