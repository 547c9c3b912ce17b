#include "list_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "import_error.h"

namespace kovra::import {
namespace {

// Reads the values of one line of `text` as reals; an error becomes its detail text.
std::variant<std::vector<double>, std::string> reals(std::string_view text, int count) {
    TextSource source("t.dat", text);
    ListReader r(source);
    try {
        ValueLine v = r.value_line();
        std::vector<double> out;
        for (int i = 0; i < count; ++i) out.push_back(v.real());
        return out;
    } catch (const ImportError& e) {
        return e.detail();
    }
}

struct RealCase {
    std::string_view text;
    int count;
    std::vector<double> expected;  // empty: refused
};

TEST(ListReader, ValueLines) {
    const RealCase cases[] = {
        {"1 2 3", 3, {1, 2, 3}},
        {"1\t2,3 , 4,\t5\r", 5, {1, 2, 3, 4, 5}},
        {"  \t\n\n7", 1, {7}},                  // blank lines before the values
        {"1 2 3 #2019 comment", 3, {1, 2, 3}},  // the rest of the line is not read
        {"3*0.2 1", 4, {0.2, 0.2, 0.2, 1}},     // repeat count
        {"1.5D2 -2d-1 +5 .5 5. 1E3", 6, {150, -0.2, 5, 0.5, 5, 1000}},
        {"1, 2,", 2, {1, 2}},  // a comma before the line end
        {"1e-400", 1, {0}},    // below the smallest double
        {"1 2", 3, {}},        // short line
        {"1,,2", 2, {}},       // empty item
        {",1", 1, {}},         // leading empty item
        {"1 / 2", 2, {}},      // slash
        {"2* 1", 1, {}},       // repeat of nothing
        {"NaN", 1, {}},
        {"inf", 1, {}},
        {"NA", 1, {}},
        {"1.0+3", 1, {}},
        {"1e400", 1, {}},
        {"0x10", 1, {}},
        {"", 1, {}},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto got = reals(c.text, c.count);
        if (c.expected.empty()) {
            ASSERT_TRUE(std::holds_alternative<std::string>(got));
        } else {
            ASSERT_TRUE(std::holds_alternative<std::vector<double>>(got))
                << std::get<std::string>(got);
            const auto& v = std::get<std::vector<double>>(got);
            ASSERT_EQ(v.size(), c.expected.size());
            for (std::size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i], c.expected[i]);
        }
    }
}

TEST(ListReader, ErrorsNameTheLineAndStatus) {
    TextSource source("canum.txt", "title\n1 2\n\n NA\tNA\n");
    ListReader r(source);
    EXPECT_EQ(r.text_line(), "title");
    ValueLine codes = r.value_line();
    EXPECT_EQ(codes.integer(), 1);
    EXPECT_EQ(codes.integer(), 2);
    try {
        r.value_line().real();
        FAIL();
    } catch (const ImportError& e) {
        EXPECT_EQ(e.status(), kStatusBadValue);
        EXPECT_EQ(e.message(), "Error reading file:              canum.txt");
        EXPECT_EQ(e.detail(), "line 4: \"NA\" is not a number");
    }
    try {
        r.value_line();
        FAIL();
    } catch (const ImportError& e) {
        EXPECT_EQ(e.status(), kStatusEndOfFile);
        EXPECT_EQ(e.message(), "End of file encountered:         canum.txt");
    }
}

TEST(ListReader, IntegersAndWords) {
    TextSource source("t", "1975 2017.0\n2147483648\n'YEAR' \"Bio mass\" plain 'it''s'\n");
    ListReader r(source);
    ValueLine years = r.value_line();
    EXPECT_EQ(years.integer(), 1975);
    EXPECT_THROW(years.integer(), ImportError);           // a fraction where a whole number is read
    EXPECT_THROW(r.value_line().integer(), ImportError);  // beyond 32 bits
    ValueLine words = r.value_line();
    EXPECT_EQ(words.word(), "YEAR");
    EXPECT_EQ(words.word(), "Bio mass");
    EXPECT_EQ(words.word(), "plain");
    EXPECT_EQ(words.word(), "it's");
}

TEST(ListReader, TextLinesKeepTheirFirst255CharactersWithoutTrailingBlanks) {
    const std::string longer(300, 'x');
    TextSource source("t", "SNS\t\t \r\n\n" + longer + "\n");
    ListReader r(source);
    EXPECT_EQ(r.text_line(), "SNS");
    EXPECT_EQ(r.text_line(), "");
    EXPECT_EQ(r.text_line(), std::string(255, 'x'));
    EXPECT_THROW(r.text_line(), ImportError);
}

}  // namespace
}  // namespace kovra::import
