// The recorded picture as an AutoCAD DXF drawing (release 12, ASCII, lines ending in CR LF).
//
// Drawing units are millimetres; the picture is 270 mm along its longer side (a plot of
// shape 1.49 is 270 x 181.2 mm), its lower left corner at the origin. Everything lies on
// layer 0 in AutoCAD colour indices; dashed lines use the line type DASHED (2 mm on, 1 mm
// off); plus markers are two LINEs, filled circles are closed wide POLYLINEs (donuts);
// texts are TEXT entities in the STANDARD style, in Windows-1252 with \U+XXXX for what that
// set lacks. Fills (the clearing of an area) have no counterpart in a drawing and are
// left out.
#pragma once

#include <string>

#include "page.h"
#include "picture/picture.h"

namespace kovra::devices {

inline constexpr double dxf_long_side = 270.0;  // millimetres

// The AutoCAD colour index nearest to a colour; black and white both give 7, which
// AutoCAD shows in the contrast to its background.
int autocad_colour_index(const picture::Colour& colour);

// The whole file. Throws std::invalid_argument for a shape out of range.
std::string dxf_drawing(const picture::Picture& picture, const PageOptions& page = {});

}  // namespace kovra::devices
