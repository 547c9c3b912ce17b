// Numbers written into text formats (PostScript, DXF): always with a point as decimal
// separator, whatever locale the program runs in.
#pragma once

#include <charconv>
#include <string>

namespace kovra::devices {

// `value` rounded to `decimals` places, without trailing zeros ("12.5", "3", "-0.25").
inline std::string number_text(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace kovra::devices
