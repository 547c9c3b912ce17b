// Replays a recorded picture onto a QPainter: the screen, an image, an SVG generator or a
// printer all show the same picture this way.
#pragma once

#include <QRectF>
#include <QString>

#include "picture/picture.h"

class QPainter;
class QPaintDevice;

namespace kovra::devices {

// The font family of the texts of every picture; "Arial" until it is set.
void set_graphics_font_family(const QString& family);
QString graphics_font_family();

// Draws `picture` scaled onto `target` (device coordinates of the painter): the picture's
// unit square fills the rectangle, its y axis pointing up. Text heights and mean character
// widths follow the picture, so glyphs stretch with the rectangle's shape. The painter's
// state is restored afterwards.
void paint_picture(QPainter& painter, const picture::Picture& picture, const QRectF& target);

// The box that the ink of a text of a picture drawn onto `target` takes, as the font that
// draws it measures its glyphs (on `device`, or at the screen's resolution); empty for a
// text that is not drawn.
QRectF text_box(const picture::Text& text, const QRectF& target, QPaintDevice* device = nullptr);

}  // namespace kovra::devices
