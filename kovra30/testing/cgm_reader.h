// For the tests: a walk of a binary Computer Graphics Metafile, element by element, checking
// the form of each (headers, long-form partitions, padding). No CGM reader is packaged for
// Debian, so this is the reader of the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::testing {

struct Element {
    int element_class = 0;
    int id = 0;
    std::string params;
    int partitions = 1;

    bool is(int c, int i) const { return element_class == c && id == i; }
    int integer(std::size_t at) const {
        return static_cast<std::int16_t>((static_cast<unsigned char>(params.at(at)) << 8) |
                                         static_cast<unsigned char>(params.at(at + 1)));
    }
    std::vector<int> integers() const {
        std::vector<int> out;
        for (std::size_t i = 0; i + 1 < params.size(); i += 2) out.push_back(integer(i));
        return out;
    }
    std::string colour(std::size_t at = 0) const { return params.substr(at, 3); }
    // A string parameter (short or long form) at `at`.
    std::string string(std::size_t at) const {
        const auto length = static_cast<unsigned char>(params.at(at));
        if (length < 255) return params.substr(at + 1, length);
        std::string out;
        std::size_t pos = at + 1;
        bool more = true;
        while (more) {
            const int word = integer(pos) & 0xFFFF;
            more = (word & 0x8000) != 0;
            out += params.substr(pos + 2, word & 0x7FFF);
            pos += 2 + (word & 0x7FFF);
        }
        return out;
    }
};

inline std::uint16_t word_at(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b.at(at)) << 8) |
                                      static_cast<unsigned char>(b.at(at + 1)));
}

// Splits a binary metafile into its elements, checking the form of each.
inline std::vector<Element> walk(const std::string& cgm) {
    std::vector<Element> elements;
    std::size_t at = 0;
    while (at < cgm.size()) {
        EXPECT_EQ(at % 2, 0u) << "element not at an even offset";
        if (at + 2 > cgm.size()) {
            ADD_FAILURE() << "truncated element header at " << at;
            break;
        }
        const std::uint16_t head = word_at(cgm, at);
        at += 2;
        Element e;
        e.element_class = head >> 12;
        e.id = (head >> 5) & 0x7F;
        std::size_t length = head & 0x1F;
        if (length < 31) {
            e.params = cgm.substr(at, length);
            at += length;
        } else {
            e.partitions = 0;
            bool more = true;
            while (more) {
                const std::uint16_t partition = word_at(cgm, at);
                more = (partition & 0x8000) != 0;
                length = partition & 0x7FFF;
                if (more) {
                    EXPECT_EQ(length % 2, 0u) << "odd partition before the last";
                }
                e.params += cgm.substr(at + 2, length);
                at += 2 + length;
                ++e.partitions;
            }
        }
        if (at > cgm.size()) {
            ADD_FAILURE() << "element " << e.element_class << "," << e.id << " runs past the end";
            break;
        }
        if (at % 2 != 0) {
            EXPECT_EQ(cgm.at(at), '\0') << "pad byte not zero";
            ++at;
        }
        elements.push_back(e);
    }
    return elements;
}

// Latin-1 bytes as UTF-8.
inline std::string latin1_to_utf8(const std::string& latin1) {
    std::string out;
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The texts of a metafile's TEXT elements in UTF-8, in order, each read in the character
// set that the CHARACTER SET INDEX in force chooses from the CHARACTER SET LIST: UTF-8 for
// the complete code "%/I", Latin-1 for the 94- and 96-character sets of ASCII and Latin-1.
inline std::vector<std::string> texts(const std::vector<Element>& cgm) {
    std::vector<std::pair<int, std::string>> sets;  // type and designation, from index 1
    int index = 1;
    std::vector<std::string> out;
    for (const Element& e : cgm) {
        if (e.is(1, 14)) {
            for (std::size_t at = 0; at < e.params.size();) {
                const int type = e.integer(at);
                const std::string tail = e.string(at + 2);
                sets.push_back({type, tail});
                at += 3 + tail.size();
            }
        }
        if (e.is(5, 19)) index = e.integer(0);
        if (!e.is(4, 4)) continue;
        EXPECT_TRUE(index >= 1 && index <= static_cast<int>(sets.size()))
            << "character set " << index;
        const bool utf8 = index >= 1 && index <= static_cast<int>(sets.size()) &&
                          sets[index - 1] == std::pair<int, std::string>{4, "%/I"};
        if (!utf8 && index >= 1 && index <= static_cast<int>(sets.size())) {
            const auto& set = sets[index - 1];
            EXPECT_TRUE((set == std::pair<int, std::string>{0, "B"} ||
                         set == std::pair<int, std::string>{1, "A"}))
                << "character set " << set.first << " " << set.second;
        }
        const std::string bytes = e.string(6);
        out.push_back(utf8 ? bytes : latin1_to_utf8(bytes));
    }
    return out;
}

}  // namespace kovra::testing
