#include "list_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "import_error.h"

namespace kovra::lowestoft {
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
        {"2.2250738585072014e-308 1.7976931348623157e308", 2, {DBL_MIN, DBL_MAX}},
        {"1 2", 3, {}},    // short line
        {"1,,2", 2, {}},   // empty item
        {",1", 1, {}},     // leading empty item
        {"1 / 2", 2, {}},  // slash
        {"2* 1", 1, {}},   // repeat of nothing
        {"NaN", 1, {}},
        {"inf", 1, {}},
        {"NA", 1, {}},
        {"1.0+3", 1, {}},
        {"1e400", 1, {}},
        {"1e-400", 1, {}},  // nearer zero than any double
        {"1e-320", 1, {}},  // subnormal: digits lost, and too small to divide by
        {"-4.9e-324", 1, {}},
        {"3*", 3, {}},  // empty items are no values in a header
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

// Reads `count` values from the start of `text` as one data row (or data line); empty
// items come back as nothing. Also gives the line at which the next read starts.
struct RowRead {
    std::vector<std::optional<double>> values;
    std::size_t next_line = 0;  // from 1
};
std::variant<RowRead, std::string> data_values(std::string_view text, int count, bool row = true) {
    TextSource source("t.dat", text);
    ListReader r(source);
    try {
        ValueLine v = row ? r.data_row() : r.data_line();
        RowRead out;
        for (int i = 0; i < count; ++i) out.values.push_back(v.real_or_null());
        out.next_line = r.position() + 1;
        return out;
    } catch (const ImportError& e) {
        return (e.status() == kStatusEndOfFile ? "end of file: " : "") + e.detail();
    }
}

struct RowCase {
    std::string_view text;
    int count;
    std::vector<std::optional<double>> expected;
    std::size_t next_line;
};

TEST(ListReader, DataRowsGoOnOverLinesAndLeaveEmptyItemsAsTheyWere) {
    const std::nullopt_t none = std::nullopt;
    const RowCase cases[] = {
        {"1 2 3 4", 3, {1, 2, 3}, 2},
        {"1 2\n3 4 5\n6", 3, {1, 2, 3}, 3},   // the rest of the last line is skipped
        {"1,\n\n \n2,3\n", 3, {1, 2, 3}, 5},  // blank lines within the row
        {"3*0.2\n1", 4, {0.2, 0.2, 0.2, 1}, 3},
        {"1,,3", 3, {1, none, 3}, 2},                // an empty item
        {",2 3", 3, {none, 2, 3}, 2},                // a leading comma
        {"1,\n,3", 3, {1, none, 3}, 3},              // comma, line end, comma
        {"2* 3\n9", 3, {none, none, 3}, 2},          // a repeat of nothing
        {"1 2 / 3\n9 9", 4, {1, 2, none, none}, 2},  // a slash ends the read
        {"1/", 3, {1, none, none}, 2},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto got = data_values(c.text, c.count);
        ASSERT_TRUE(std::holds_alternative<RowRead>(got)) << std::get<std::string>(got);
        EXPECT_EQ(std::get<RowRead>(got).values, c.expected);
        EXPECT_EQ(std::get<RowRead>(got).next_line, c.next_line);
    }
    // A data line takes empty items and a slash, but stays on its line.
    const auto line = data_values("1,,3 /\n4", 5, false);
    ASSERT_TRUE(std::holds_alternative<RowRead>(line));
    EXPECT_EQ(std::get<RowRead>(line).values,
              (std::vector<std::optional<double>>{1, none, 3, none, none}));
    EXPECT_EQ(std::get<std::string>(data_values("1 2\n3", 3, false)),
              "line 1: the line ends before value 3 (2 found)");

    // Errors name the line of the item; a row that runs out of lines ends the file.
    EXPECT_EQ(std::get<std::string>(data_values("1 2\n\n3 NA", 4)),
              "line 3: \"NA\" is not a number");
    EXPECT_EQ(std::get<std::string>(data_values("1\n 1e-320", 2)),
              "line 2: \"1e-320\" is too near zero to be represented");
    EXPECT_EQ(std::get<std::string>(data_values("\n1 2\n3", 4)),
              "end of file: the file ends after line 3, within the values that begin on line 2");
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

// A line that a read would take values from begins with a number, bare or repeated; any
// other is a note.
TEST(ListReader, LinesThatBeginWithANumber) {
    for (const char* line : {"2008 1 2", "  .5E3,7", "-1", "+2/", "\t3*0.5 1", "4*", "5,,6"})
        EXPECT_TRUE(begins_with_a_number(line)) << line;
    for (const char* line : {"", "   ", "NA 2 3", "'2008' 1", "Source: 2008", "-", "3*x", "*3",
                             ",5", "/ 5", "2008a 1"})
        EXPECT_FALSE(begins_with_a_number(line)) << line;
    TextSource source("t", "1\nnote\n\n 2 3\n");
    EXPECT_EQ(first_line_with_a_number(source, 1), 4u);
    EXPECT_EQ(first_line_with_a_number(source, 4), 0u);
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

// Data sets made under Windows write their texts in Windows-1252; the program's texts are
// UTF-8, which a text already in UTF-8 is left as.
TEST(ListReader, TextLinesAndWordsComeOutInUtf8) {
    const std::string utf8 = "Bunntr\u00e5l \u00d8stfjord \u20ac";
    const std::string cut = [] {
        std::string s;
        for (int i = 0; i < 255; ++i) s += "\u00e5";
        return s;
    }();
    TextSource source("t", "Bunntr\xe5l \xd8stfjord \x80\n" + utf8 + "\n" + cut + "\u00e5\u00e5\n" +
                               "Year 'Bio \xc5' Bio\u00c5\n");
    ListReader r(source);
    EXPECT_EQ(r.text_line(), utf8);
    EXPECT_EQ(r.text_line(), utf8);
    EXPECT_EQ(r.text_line(), cut);  // 255 characters, not 255 bytes
    ValueLine words = r.value_line();
    EXPECT_EQ(words.word(), "Year");
    EXPECT_EQ(words.word(), "Bio \u00c5");
    EXPECT_EQ(words.word(), "Bio\u00c5");
}

}  // namespace
}  // namespace kovra::lowestoft
