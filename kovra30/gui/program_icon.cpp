/*
 * Builds the program icon by painting one vector fish at several pixel sizes and gathering them
 * into a single QIcon, so Qt can pick the closest size.
 */
#include "program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kovra {

namespace {

// A fish swimming left, on a 32 x 32 grid scaled to `size`.
QPixmap fish(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 32-unit grid to the pixmap: at size 16 each unit is 0.5 pixel, at 64 it is 2.
    p.scale(size / 32.0, size / 32.0);

    QPainterPath tail;
    tail.moveTo(22, 16);
    tail.lineTo(31, 8);
    tail.lineTo(29, 16);
    tail.lineTo(31, 24);
    tail.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 110), 1.2));
    p.setBrush(QColor(70, 130, 190));
    p.drawPath(tail);

    QPainterPath body;
    body.moveTo(2, 16);
    body.cubicTo(8, 5, 20, 5, 25, 16);
    body.cubicTo(20, 27, 8, 27, 2, 16);
    p.setBrush(QColor(90, 160, 220));
    p.drawPath(body);

    p.setPen(QPen(QColor(20, 60, 110), 1.0));
    // Qt measures arc angles in sixteenths of a degree; this arc starts at 60° and sweeps 120°
    // clockwise.
    p.drawArc(QRectF(11, 10, 6, 12), 60 * 16, -120 * 16);  // gill
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(7.5, 14), 2.2, 2.2);
    p.setBrush(Qt::black);
    // The pupil sits 0.5 unit left of the eye's centre, toward the head.
    p.drawEllipse(QPointF(7.0, 14), 1.1, 1.1);
    return pixmap;
}

}  // namespace

QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(fish(size));
    return icon;
}

}  // namespace kovra
