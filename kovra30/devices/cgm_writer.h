// The recorded picture as a Computer Graphics Metafile in the binary encoding, using only
// elements of metafile version 1.
//
// Virtual device coordinates are 16-bit integers with y upwards; the picture is 27000 units
// along its longer side at 0.01 mm a unit (a plot of shape 1.49 is 270 x 181.2 mm) on a
// white background. Colours are direct RGB; lines have the nominal width, solid or dashed;
// plus markers are two polylines, filled circles CIRCLEs, fills RECTANGLEs; texts are set
// in Helvetica with their character height, expansion, orientation and alignment, in
// Latin-1, or in UTF-8 (the character set list's complete code "%/I") when they hold
// characters beyond it.
#pragma once

#include <string>

#include "page.h"
#include "picture/picture.h"

namespace kovra::devices {

inline constexpr int cgm_long_side = 27000;
inline constexpr double cgm_millimetres_per_unit = 0.01;

// The whole file. Throws std::invalid_argument for a shape out of range.
std::string cg_metafile(const picture::Picture& picture, const PageOptions& page = {});

}  // namespace kovra::devices
