// The recorded picture as a Windows Metafile: the 16-bit format with a placeable header, as
// files and the clipboard ("image/x-wmf") take it.
//
// The picture is 6 inches along its longer side (a plot of shape 1.49 is 6 x 4.03 in), in
// logical units of 1/1440 inch with y downwards. Lines are drawn with thin pens, solid or
// dashed; texts in Arial, Windows-1252, the font giving the height, mean width and angle.
#pragma once

#include <string>

#include "page.h"
#include "picture/picture.h"

namespace kovra::devices {

inline constexpr int wmf_units_per_inch = 1440;
inline constexpr int wmf_long_side = 6 * wmf_units_per_inch;

// The whole file. Throws std::invalid_argument for a shape out of range.
std::string windows_metafile(const picture::Picture& picture, const PageOptions& page = {});

}  // namespace kovra::devices
