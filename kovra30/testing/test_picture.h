// For the writers' tests: a small picture built by hand with every kind of primitive the
// plots record, at places the tests know.
#pragma once

#include <utility>
#include <vector>

#include "picture/picture.h"

namespace kovra::testing {

// Colour components run from 0 to 255.
inline constexpr picture::Colour black{0, 0, 0};
inline constexpr picture::Colour red{255, 0, 0};
inline constexpr picture::Colour blue{0, 0, 255};
inline constexpr picture::Colour magenta{255, 0, 255};
inline constexpr picture::Colour white{255, 255, 255};

// Where things are (normalised coordinates).
inline constexpr picture::Rect frame{0.15, 0.15, 0.95, 0.85};
inline constexpr double red_line_y = 0.70;   // from x 0.20 to 0.90
inline constexpr double zero_line_y = 0.50;  // from x 0.15 to 0.95
// The three points of the dashed polyline, which bends at dashed_via.
inline constexpr picture::Point dashed_from{0.20, 0.30};
inline constexpr picture::Point dashed_via{0.50, 0.40};
inline constexpr picture::Point dashed_to{0.90, 0.35};
inline constexpr picture::Point plus_at{0.30, 0.60};
inline constexpr picture::Point disc_at{0.70, 0.25};
// Both markers get this size.
inline constexpr double marker_size = 0.05;
inline constexpr picture::Point title_at{0.55, 0.92};
inline constexpr picture::Point y_title_at{0.06, 0.50};
inline constexpr picture::Point x_title_at{0.55, 0.06};
// The label stands beside disc_at, 0.04 right and 0.02 up, as a label at a data point does.
inline constexpr picture::Point label_at{0.74, 0.27};

// The titles hold UTF-8 multi-byte sequences.
inline constexpr const char* title = "Year effects in \xC3\x98resund";  // Øresund
inline constexpr const char* y_title = "Log index (age 2)";
inline constexpr const char* x_title = "Year \xE2\x80\x93 index \xE2\x89\xA5 2";  // – and ≥
// As a C++ literal this is age (3\4) 50%%, with a backslash, parentheses and percent signs kept as
// plain characters.
inline constexpr const char* label = "age (3\\4) 50%%";

// Only place, content and angle are set; every other field keeps Text's defaults.
inline picture::Text text(picture::Point at, const char* content, double angle = 0.0) {
    picture::Text t;
    t.at = at;
    t.text = content;
    t.angle = angle;
    return t;
}

// The style is solid unless given.
inline picture::Polyline line(std::vector<picture::Point> points, picture::Colour colour,
                              picture::LineStyle style = picture::LineStyle::solid) {
    picture::Polyline l;
    l.points = std::move(points);
    l.colour = colour;
    l.style = style;
    return l;
}

// Every marker made here has marker_size.
inline picture::Marker marker(picture::Point at, picture::MarkerShape shape,
                              picture::Colour colour) {
    picture::Marker m;
    m.at = at;
    m.shape = shape;
    m.size = marker_size;
    m.colour = colour;
    return m;
}

// The items are stored in drawing order.
inline picture::Picture fixture_picture() {
    using namespace picture;
    Picture picture;
    // The white fill over the whole surface comes first, so every later item lies on it.
    picture.items.push_back(Fill{{0.0, 0.0, 1.0, 1.0}, white});
    // The frame is a closed outline of five points, the first repeated last, with points 0 and 2
    // as opposite corners.
    picture.items.push_back(line({{frame.x1, frame.y1},
                                  {frame.x2, frame.y1},
                                  {frame.x2, frame.y2},
                                  {frame.x1, frame.y2},
                                  {frame.x1, frame.y1}},
                                 black));
    picture.items.push_back(text(title_at, title));
    picture.items.push_back(text(x_title_at, x_title));
    // At 90 degrees the y title runs upwards.
    picture.items.push_back(text(y_title_at, y_title, 90.0));
    picture.items.push_back(line({dashed_from, dashed_via, dashed_to}, black, LineStyle::dashed));
    picture.items.push_back(line({{0.20, red_line_y}, {0.90, red_line_y}}, red));
    picture.items.push_back(marker(plus_at, MarkerShape::plus, red));
    picture.items.push_back(marker(disc_at, MarkerShape::filled_circle, magenta));
    // With left and bottom alignment, the label's box starts at label_at itself, (0.74, 0.27), and
    // grows right and up.
    Text small = text(label_at, label);
    small.height = 0.0266667;
    small.char_width = 0.0088887;
    small.h_align = HAlign::left;
    small.v_align = VAlign::bottom;
    picture.items.push_back(small);
    // The zero line spans the frame's width and is drawn last, over the items before it.
    picture.items.push_back(line({{frame.x1, zero_line_y}, {frame.x2, zero_line_y}}, blue));
    return picture;
}

}  // namespace kovra::testing
