// How a recorded text is laid out on a device: the writers place the baseline themselves, so
// that every format puts a text's anchor at the same spot of the glyphs.
//
// The plots write in the Arial family (Helvetica where a format names its fonts), whose
// proportions per em are below. A text's `height` is the em of its font; its `char_width` is
// the mean advance, which Arial keeps at 0.441 em, so a text whose char_width asks for more
// is drawn with its glyphs stretched sideways (as Windows draws a font with a given average
// width). Across its direction, a text's anchor is
//   bottom: on the descender line, the text standing wholly above it;
//   middle: half the capital height above the baseline;
//   top:    on the capital line.
#pragma once

#include <cmath>
#include <numbers>

#include "picture/picture.h"
#include "picture/text_metrics.h"

namespace kovra::devices {

inline constexpr double arial_cap_height = picture::kArialCapHeight;      // em
inline constexpr double arial_descent = picture::kArialDescent;           // em
inline constexpr double arial_mean_advance = picture::kArialMeanAdvance;  // em

// The baseline's distance from the anchor across the text, in ems, positive in the
// direction of the glyphs' up.
inline double baseline_offset_em(picture::VAlign align) {
    switch (align) {
        case picture::VAlign::bottom:
            return arial_descent;
        case picture::VAlign::middle:
            return -arial_cap_height / 2.0;
        case picture::VAlign::top:
            return -arial_cap_height;
    }
    return 0.0;
}

// The share of the text's advance that lies before the anchor.
inline double advance_before_anchor(picture::HAlign align) {
    switch (align) {
        case picture::HAlign::left:
            return 0.0;
        case picture::HAlign::centre:
            return 0.5;
        case picture::HAlign::right:
            return 1.0;
    }
    return 0.0;
}

// A point of a device whose y runs upwards.
struct DevicePoint {
    double x = 0.0;
    double y = 0.0;
};

// The picture's surface placed on a device: normalised (0..1, y up) to device units with y
// upwards, the surface's lower left corner at `origin`.
struct SurfaceMap {
    DevicePoint origin;
    double width = 1.0;
    double height = 1.0;

    DevicePoint operator()(const picture::Point& p) const {
        return {origin.x + p.x * width, origin.y + p.y * height};
    }
};

// A text as a device draws it: em, sideways stretch of the glyphs, direction, and the
// baseline point of the anchor's horizontal position (the horizontal alignment is left to
// the device, which knows the text's true advance).
struct PlacedText {
    double em = 0.0;
    double stretch = 1.0;
    double angle = 0.0;  // degrees counter-clockwise
    DevicePoint baseline;
    // The direction of the baseline and of the glyphs' up, as unit vectors (y up).
    DevicePoint along;
    DevicePoint up;
};

inline PlacedText place_text(const picture::Text& text, const SurfaceMap& map) {
    PlacedText placed;
    placed.em = text.height * map.height;
    const double mean_advance = text.char_width * map.width;
    placed.stretch = placed.em > 0.0 ? mean_advance / (arial_mean_advance * placed.em) : 1.0;
    placed.angle = text.angle;
    const double radians = text.angle * std::numbers::pi / 180.0;
    placed.along = {std::cos(radians), std::sin(radians)};
    placed.up = {-std::sin(radians), std::cos(radians)};
    const DevicePoint anchor = map(text.at);
    const double shift = baseline_offset_em(text.v_align) * placed.em;
    placed.baseline = {anchor.x + shift * placed.up.x, anchor.y + shift * placed.up.y};
    return placed;
}

// Whether every number that places a primitive is finite (a primitive that is not is left
// out of a file rather than written as garbage).
bool is_drawable(const picture::Primitive& item);

}  // namespace kovra::devices
