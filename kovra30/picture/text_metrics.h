// How wide a text is: the advance widths of the plots' font family, so that the kit can
// keep a text inside its area before any device has drawn it. No Qt here.
//
// The plots write in Arial (Helvetica where a file format names its fonts). The two share
// their widths for the Latin letters, digits and signs; for the few characters where they
// differ, the wider of the two counts, so a text measured here fits with either font.
#pragma once

#include <string>
#include <string_view>

namespace kovra::picture {

// The mean advance of Arial, in ems: a text's `char_width` asks for this much per
// character, and the devices stretch its glyphs sideways to match (see picture.h).
inline constexpr double kArialMeanAdvance = 0.441;
// The height of the capitals and the depth of the descenders below the baseline, in ems.
inline constexpr double kArialCapHeight = 0.716;
inline constexpr double kArialDescent = 0.212;

// The code points of a UTF-8 text; each malformed sequence gives one U+FFFD.
std::u32string decode_utf8(std::string_view utf8);

// The advance of one character in ems. Characters the table does not hold (scripts the
// font family lacks) count as a full em, which is at least as wide as any of them.
double advance_em(char32_t c);

// The advance of a whole UTF-8 text in ems, without kerning.
double advance_em(std::string_view utf8);

}  // namespace kovra::picture
