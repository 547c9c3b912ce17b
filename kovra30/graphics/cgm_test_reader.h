// For the tests: a walk of a binary Computer Graphics Metafile, element by element, checking
// the form of each (headers, long-form partitions, padding). No CGM reader is packaged for
// Debian, so this is the reader of the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::graphics::testing {

// Fields as walk fills them: the class is the top 4 bits of the header word and the id the next 7;
// params holds the parameter bytes without the trailing pad byte; partitions is 1 for the short
// form and the number of partitions for the long form.
struct Element {
    int element_class = 0;
    int id = 0;
    std::string params;
    int partitions = 1;

    bool is(int c, int i) const { return element_class == c && id == i; }
    // Reads a big-endian signed 16-bit value at byte offset `at`, e.g. bytes FF FE give -2;
    // params.at throws std::out_of_range when fewer than two bytes remain.
    int integer(std::size_t at) const {
        return static_cast<std::int16_t>((static_cast<unsigned char>(params.at(at)) << 8) |
                                         static_cast<unsigned char>(params.at(at + 1)));
    }
    std::vector<int> integers() const {
        std::vector<int> out;
        // Only whole byte pairs are read, so an odd trailing byte is dropped.
        for (std::size_t i = 0; i + 1 < params.size(); i += 2) out.push_back(integer(i));
        return out;
    }
    std::string colour(std::size_t at = 0) const { return params.substr(at, 3); }
    // A string parameter (short or long form) at `at`.
    std::string string(std::size_t at) const {
        const auto length = static_cast<unsigned char>(params.at(at));
        // A length byte below 255 is the short form. 255 starts the long form, a run of parts,
        // each led by a word whose top bit means another part follows and whose low 15 bits give
        // its byte count, e.g. 0x8010 is 16 bytes with more to come.
        if (length < 255) return params.substr(at + 1, length);
        std::string out;
        std::size_t pos = at + 1;
        bool more = true;
        while (more) {
            // The mask undoes the sign extension that integer() applies.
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
        // Each element is padded to an even length, so the next one must start on an even byte.
        EXPECT_EQ(at % 2, 0u) << "element not at an even offset";
        if (at + 2 > cgm.size()) {
            ADD_FAILURE() << "truncated element header at " << at;
            break;
        }
        const std::uint16_t head = word_at(cgm, at);
        at += 2;
        Element e;
        // Header example: 0x0022 gives class 0, id 1 and 2 parameter bytes.
        e.element_class = head >> 12;
        e.id = (head >> 5) & 0x7F;
        std::size_t length = head & 0x1F;
        // A length field of 31 marks the long form; partitions is reset from its default of 1 so
        // that it counts the partitions read.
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
                    // Only the last partition may have an odd length, because the earlier ones
                    // must keep later data word-aligned.
                    EXPECT_EQ(length % 2, 0u) << "odd partition before the last";
                }
                // substr stops at the end of the string, so a truncated partition yields short
                // params here, and the check below reports it.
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
            // After an odd element one zero pad byte follows; if the file ends right after that
            // element, cgm.at throws instead of reporting.
            EXPECT_EQ(cgm.at(at), '\0') << "pad byte not zero";
            ++at;
        }
        elements.push_back(e);
    }
    return elements;
}

}  // namespace kovra::graphics::testing
