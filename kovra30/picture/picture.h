// A recorded picture: what a plot drew, as a list of primitives in coordinates that do not
// depend on where it is shown. The plot window replays it onto the screen; every output
// device (image, SVG, PostScript, Windows Metafile, DXF, CGM, printer, clipboard) replays
// the same list, so all of them show the same picture. No Qt here.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kovra::picture {

// The shape the plots are drawn for: the drawing surface is this many times as wide as it
// is high (the plot window's picture field; saved and copied pictures keep it).
inline constexpr double kPictureAspect = 1.49;

// A point of the drawing surface in normalised coordinates: x from the left edge (0) to the
// right edge (1), y from the bottom edge (0) to the top edge (1).
struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned rectangle in normalised coordinates, x1 <= x2 and y1 <= y2.
struct Rect {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 1.0;
    double y2 = 1.0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

enum class LineStyle { solid, dashed };

// Marker shapes: the plots' symbol 1 is a plus sign, symbol 14 a filled circle.
enum class MarkerShape { plus, filled_circle };

// Where a text stands relative to its anchor point, along and across its own direction.
enum class HAlign { left, centre, right };
enum class VAlign { bottom, middle, top };

// The coordinates a primitive was given in by the plot, kept beside the normalised ones so
// that a picture can be checked against the data it shows: the user units of the current
// graphics area (0..100 in both directions) or the data units of the plot's ranges.
enum class Units { graphics, data };

// A rectangle filled with a colour: the clearing of a graphics area.
struct Fill {
    Rect rect;
    Colour colour;
};

// Connected straight segments, drawn with a thin pen. Segments given in data units have
// already been clipped to the plot's frame: nothing here reaches outside it.
struct Polyline {
    std::vector<Point> points;  // normalised, at least 2
    Colour colour;
    LineStyle style = LineStyle::solid;
    Units units = Units::graphics;
    std::vector<Point> source;  // the same points as the plot gave them, in `units`
};

struct Marker {
    Point at;  // normalised centre
    MarkerShape shape = MarkerShape::plus;
    double size = 0.02;  // overall height as a fraction of the surface height
    Colour colour;
    Units units = Units::graphics;
    Point source;  // the centre as the plot gave it, in `units`
};

// One line of text. `height` is the character height as a fraction of the surface height,
// `char_width` the mean character advance as a fraction of the surface width (a device
// whose shape differs from the surface stretches the glyphs to keep both), `angle` the
// direction of the baseline in degrees counter-clockwise (0 or 90 in the plots).
struct Text {
    Point at;          // normalised anchor
    std::string text;  // UTF-8
    double height = 0.04;
    double char_width = 0.013333;
    double angle = 0.0;
    HAlign h_align = HAlign::centre;
    VAlign v_align = VAlign::middle;
    Colour colour;
    Units units = Units::graphics;
    Point source;
};

using Primitive = std::variant<Fill, Polyline, Marker, Text>;

// Primitives in drawing order; later ones cover earlier ones.
struct Picture {
    std::vector<Primitive> items;
};

}  // namespace kovra::picture
