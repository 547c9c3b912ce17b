// The page that a written graphics file gives the recorded picture: the shape of the drawing
// surface and a title for the formats that carry one. Each writer chooses its own physical
// size for that shape (see its header).
#pragma once

#include <string>

#include "picture/picture.h"

namespace kovra::devices {

// Saved and copied pictures keep the shape the plots are drawn for unless told otherwise.
inline constexpr double plot_aspect = picture::kPictureAspect;

struct PageOptions {
    double aspect = plot_aspect;  // width / height of the drawing surface
    std::string title;            // document title (PostScript, CGM); UTF-8
};

// A width and height in a writer's own units.
struct Extent {
    double width = 0.0;
    double height = 0.0;
};

// The extent of the given shape whose longer side is `long_side`. Throws
// std::invalid_argument for a shape that is not a finite number between 0.05 and 20.
Extent fit_extent(double aspect, double long_side);

}  // namespace kovra::devices
