// Replays a recorded picture onto a QPainter: the screen, an image, an SVG generator or a
// printer all show the same picture this way.
#pragma once

#include <QRectF>
#include <QString>

#include "picture/picture.h"

class QPainter;

namespace kovra::devices {

// The font family of the texts of every picture; "Arial" until it is set.
void set_graphics_font_family(const QString& family);

// Draws `picture` scaled onto `target` (device coordinates of the painter): the picture's
// unit square fills the rectangle, its y axis pointing up. Text heights and mean character
// widths follow the picture, so glyphs stretch with the rectangle's shape. The painter's
// state is restored afterwards.
void paint_picture(QPainter& painter, const picture::Picture& picture, const QRectF& target);

}  // namespace kovra::devices
