/*
 * Turns UTF-8 text into Latin-1 or Windows-1252 bytes, one output byte per decoded character, with
 * `replacement_character` for anything the set lacks or cannot print. `to_windows1252` goes
 * through `windows1252_byte`, which first takes the printable Latin-1 range, where both sets share
 * their bytes, and then searches the table for the codes 0x80..0x9F.
 */
#include "text_encoding.h"

#include <array>

namespace kovra::devices {

namespace {

// The characters of Windows-1252 at 0x80..0x9F (0 where the set has none).
constexpr std::array<char32_t, 32> windows1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool printable_latin1(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

}  // namespace

std::string to_latin1(std::string_view utf8) {
    std::string out;
    for (const char32_t c : decode_utf8(utf8)) {
        // The cast keeps the code point as the byte, since `printable_latin1` admits nothing above
        // 0xFF. For example U+00D8 becomes 0xD8, while U+2013 becomes '?'.
        out.push_back(printable_latin1(c) ? static_cast<char>(c) : replacement_character);
    }
    return out;
}

std::optional<unsigned char> windows1252_byte(char32_t c) {
    if (printable_latin1(c)) return static_cast<unsigned char>(c);
    // The table marks its holes with 0, so without this check a NUL would match the first hole and
    // come back as byte 0x81.
    if (c == 0) return std::nullopt;
    for (std::size_t i = 0; i < windows1252_high.size(); ++i) {
        if (windows1252_high[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string to_windows1252(std::string_view utf8) {
    std::string out;
    for (const char32_t c : decode_utf8(utf8)) {
        const auto byte = windows1252_byte(c);
        out.push_back(byte ? static_cast<char>(*byte) : replacement_character);
    }
    return out;
}

}  // namespace kovra::devices
