// PostScript glyph names of the characters beyond Latin-1, by which a PostScript file asks
// a font for a glyph that its 8-bit encoding cannot hold.
#pragma once

#include <string>
#include <vector>

namespace kovra::devices {

// The names under which a font may hold the glyph of a character, most common first: the
// Adobe Glyph List's name where Helvetica's clones have the glyph (Latin Extended-A,
// Greek, Cyrillic, punctuation, signs), then "uniXXXX" (or "uXXXXX" beyond the Basic
// Multilingual Plane), the name that any font may use.
std::vector<std::string> glyph_names(char32_t c);

}  // namespace kovra::devices
