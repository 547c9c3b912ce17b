/*
 * Pins the number texts to exact strings with GoogleTest: the long real form and its rounding at
 * the edge of the double range, the file field that falls back to the shortest text that reads
 * back, the window formats, localise, and the readers of typed numbers.
 */
#include "dataset/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>

namespace qel {
namespace {

TEST(LongReal, TwentyThreeCharacters) {
    // The 23 characters are the sign or blank, one digit, the point, 14 digits, "E", the
    // exponent's sign and four exponent digits.
    EXPECT_EQ(long_real_text(1500), " 1.50000000000000E+0003");
    EXPECT_EQ(long_real_text(0), " 0.00000000000000E+0000");
    EXPECT_EQ(long_real_text(-0.0L), " 0.00000000000000E+0000");
    EXPECT_EQ(long_real_text(-0.15L), "-1.50000000000000E-0001");
    EXPECT_EQ(long_real_text(1.23e-300L), " 1.23000000000000E-0300");
}

// Rounded to nearest, except where that would give a number beyond the largest double (or
// long double, for a value that only a long double holds): that could not be read back.
TEST(LongReal, TheLargestNumbersRoundTowardZero) {
    constexpr double kMax = std::numeric_limits<double>::max();  // 1.7976931348623157e308
    // Rounded to nearest, 1.7976931348623157e308 would give ...232, above the largest double, so
    // the digits are cut at 15 instead, giving ...231; 1.797693134862315e308 below takes the same
    // path.
    EXPECT_EQ(long_real_text(kMax), " 1.79769313486231E+0308");
    EXPECT_EQ(long_real_text(-kMax), "-1.79769313486231E+0308");
    EXPECT_EQ(long_real_text(1.797693134862315e308), " 1.79769313486231E+0308");
    EXPECT_EQ(long_real_text(1.79769313486231e308), " 1.79769313486231E+0308");
    EXPECT_EQ(long_real_text(1.7976931348623e308), " 1.79769313486230E+0308");
    EXPECT_EQ(long_real_text(1.79769313486229e308), " 1.79769313486229E+0308");
    // Beyond a double's range only a long double holds the value, and rounds up as usual.
    EXPECT_EQ(long_real_text(1.7976931348623157e308L * 1.000000000000005L),
              " 1.79769313486232E+0308");
    EXPECT_EQ(long_real_text(std::numeric_limits<long double>::max()), " 1.18973149535723E+4932");
    // The smallest numbers round as usual and read back.
    EXPECT_EQ(long_real_text(std::numeric_limits<double>::min()), " 2.22507385850720E-0308");
    EXPECT_EQ(long_real_text(-std::numeric_limits<double>::denorm_min()),
              "-4.94065645841247E-0324");
}

TEST(FileField, FixedWhenExactOtherwiseShortestThatReadsBack) {
    EXPECT_EQ(file_field_text(6, 8, 5), " 6.00000");
    EXPECT_EQ(file_field_text(-0.15L, 8, 3), "  -0.150");
    EXPECT_EQ(file_field_text(100, 8, 3), " 100.000");
    EXPECT_EQ(file_field_text(12345.5L, 8, 5), "12345.50000");
    for (long double v : {1.23e-5L, 4e-6L, 0.123456789L, -2.5e-7L, 3.0000001L}) {
        const std::string text = file_field_text(v, 8, 5);
        EXPECT_GE(text.size(), 8u);
        long double back = 0;
        const auto first = text.find_first_not_of(' ');
        std::from_chars(text.data() + first, text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
    }
    // To five decimals 1.23e-5 would be "0.00001", which reads back as 1e-5, so the shortest text
    // from std::to_chars is written; at exactly 8 characters it needs no padding.
    EXPECT_EQ(file_field_text(1.23e-5L, 8, 5), "1.23e-05");
}

TEST(WindowFormats, FixedRoundsToSignificantDigitsThenShowsDecimals) {
    struct Case {
        long double v;
        int p, d;
        const char* expected;
    };
    // Traced: 12345.678 with p 6 and d 3 keeps min(6, 5 + 3) = 6 digits, 123457, and with 5
    // integer digits it stays fixed, "12345.700"; 1234567 also keeps 123457, but its 7 integer
    // digits exceed 6, so it turns scientific with d as the exponent width, "1.23457E+006".
    const Case cases[] = {
        {0.9726290, 6, 3, "0.973"},
        {12345.678L, 6, 3, "12345.700"},
        {689086.913L, 15, 2, "689086.91"},
        {0, 6, 3, "0.000"},
        {-1e-20L, 6, 3, "0.000"},
        {-2.5L, 6, 2, "-2.50"},
        {1234567.0L, 6, 3, "1.23457E+006"},
        {5120, 7, 3, "5120.000"},
        // One rounding only: not first to 8 digits (1.2345000) and then to 3 decimals.
        {1.23449999L, 8, 3, "1.234"},
        {999.9996L, 6, 3, "1000.000"},
        // Halves of the decimal digits go away from zero.
        {0.125L, 6, 2, "0.13"},
        {-0.125L, 15, 2, "-0.13"},
        {1234.125L, 6, 3, "1234.130"},
        {0.0625L, 6, 3, "0.063"},
        {0.0005L, 6, 3, "0.001"},
        {0.0004L, 6, 3, "0.000"},
        {999999.7L, 6, 3, "1E+006"},
    };
    // For 0.0004 and 0.0005 at three decimals the digits kept come to 0, so the first digit alone,
    // 4 or 5, decides between 0.000 and 0.001.
    for (const auto& c : cases) EXPECT_EQ(fixed_text(c.v, c.p, c.d), c.expected) << c.expected;
}

TEST(WindowFormats, GeneralIsShortest) {
    struct Case {
        long double v;
        int p, exponent_digits;
        const char* expected;
    };
    // 0.000001234 lies below 0.00001 and 123456789 has 9 integer digits against 7, so both turn
    // scientific; an exponent width of 3 pads them to E-006 and E+008, while 0 for 5.1e-6 writes
    // E-6.
    const Case cases[] = {
        {0.5L, 7, 3, "0.5"},
        {1, 7, 3, "1"},
        {1500, 15, 0, "1500"},
        {0.0001234L, 7, 3, "0.0001234"},
        {0.000001234L, 7, 3, "1.234E-006"},
        {123456789, 7, 3, "1.234568E+008"},
        {-0.25L, 7, 3, "-0.25"},
        {0.1L + 0.2L, 15, 0, "0.3"},
        {5.1e-6L, 15, 0, "5.1E-6"},  // as few exponent digits as it needs
    };
    for (const auto& c : cases)
        EXPECT_EQ(general_text(c.v, c.p, c.exponent_digits), c.expected) << c.expected;
    EXPECT_EQ(one_digit_scientific_text(1e-12L), "1E-12");
    EXPECT_EQ(one_digit_scientific_text(1e-11L), "1E-11");
}

// Grouping counts three digits from the right and skips a leading "-": "-1234.5" gets one
// separator, "123.5" none, and a scientific text only has its point replaced.
TEST(WindowFormats, Localise) {
    EXPECT_EQ(localise("1234567.50", ",", ""), "1234567,50");
    EXPECT_EQ(localise("1234567.50", ",", "."), "1.234.567,50");
    EXPECT_EQ(localise("-1234.5", ".", ","), "-1,234.5");
    EXPECT_EQ(localise("123.5", ".", ","), "123.5");
    EXPECT_EQ(localise("1.5E+006", ",", "."), "1,5E+006");
}

TEST(UserNumbers, ReadInTheUserConventions) {
    struct Case {
        const char* text;
        const char* decimal_point;
        std::optional<long double> expected;
    };
    // "0.5" fails with "," as the mark because any "." is refused; "inf" and "nan" parse but are
    // not finite; "1e5000" gives an out-of-range error from from_chars.
    const Case cases[] = {
        {"0.5", ".", 0.5L}, {" 2,25 ", ",", 2.25L}, {"-1e-3", ".", -0.001L}, {"0.5", ",", {}},
        {"1,5", ".", {}},   {"", ".", {}},          {"1.5x", ".", {}},       {"1 000", ".", {}},
        {"inf", ".", {}},   {"nan", ".", {}},       {"1e5000", ".", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_user_number(c.text, c.decimal_point), c.expected) << c.text;
    EXPECT_EQ(read_user_integer(" 20 "), 20);
    EXPECT_EQ(read_user_integer("-3"), -3);
    for (const char* bad : {"", "2.5", "20a", "99999999999"})
        EXPECT_FALSE(read_user_integer(bad)) << bad;
}

TEST(UserNumbers, CountsBeyondAnIntReadAsItsEnds) {
    constexpr int largest = std::numeric_limits<int>::max();
    constexpr int smallest = std::numeric_limits<int>::min();
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // Only an out-of-range error becomes an end of the int range; "-", "9999999999x" and "1e10"
    // are refused because the parse stops before the end, which is checked first.
    const Case cases[] = {
        {" 20 ", 20},
        {"-3", -3},
        {"2147483647", largest},
        {"2147483648", largest},
        {" 9999999999 ", largest},
        {"99999999999999999999999999", largest},
        {"-9999999999", smallest},
        {"", {}},
        {"-", {}},
        {"2.5", {}},
        {"9999999999x", {}},
        {"1e10", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_user_count(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace qel
