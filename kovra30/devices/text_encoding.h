// The 8-bit character sets that the file formats take, from the UTF-8 of the picture's texts.
// A character that a set cannot show, a control character and a malformed UTF-8 sequence
// each become one replacement character '?'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "picture/text_metrics.h"

namespace kovra::devices {

inline constexpr char replacement_character = '?';

using picture::decode_utf8;

// ISO 8859-1 (Latin-1), printable characters only.
std::string to_latin1(std::string_view utf8);

// Windows-1252, printable characters only.
std::string to_windows1252(std::string_view utf8);

// The Windows-1252 byte of one printable character, if the set has it.
std::optional<unsigned char> windows1252_byte(char32_t c);

}  // namespace kovra::devices
