#include "graphics/picture_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <variant>

#include "graphics/text_layout.h"

namespace kovra::graphics {
namespace {

QString& font_family() {
    static QString family = QStringLiteral("Arial");
    return family;
}

QColor colour(const drawing::Colour& c) {
    return QColor(c.red, c.green, c.blue);
}

class Replay {
  public:
    Replay(QPainter& p, const QRectF& target) : p_(p), t_(target) {
        // Lines about one pixel wide on a screen, and as thin on paper.
        pen_width_ = std::max(1.0, t_.height() / 600.0);
    }

    QPointF at(const drawing::Point& q) const {
        return {t_.left() + q.x * t_.width(), t_.top() + (1.0 - q.y) * t_.height()};
    }

    void operator()(const drawing::Fill& f) {
        const QPointF a = at({f.rect.x1, f.rect.y2}), b = at({f.rect.x2, f.rect.y1});
        p_.fillRect(QRectF(a, b), colour(f.colour));
    }

    void operator()(const drawing::Polyline& l) {
        QPen pen(colour(l.colour), pen_width_);
        pen.setCapStyle(Qt::FlatCap);
        // Dashes as long as on paper: 6 on, 3 off in 517 high.
        if (l.style == drawing::LineStyle::dashed) {
            const double dash = std::max(1.0, t_.height() * 6.0 / 517.0 / pen_width_);
            pen.setDashPattern({dash, dash / 2.0});
        }
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
        QPolygonF poly;
        for (const auto& q : l.points) poly << at(q);
        p_.drawPolyline(poly);
    }

    void operator()(const drawing::Marker& m) {
        const QPointF c = at(m.at);
        const double r = std::max(1.5, m.size * t_.height() / 2.0);
        if (m.shape == drawing::MarkerShape::filled_circle) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(colour(m.colour));
            p_.drawEllipse(c, r, r);
        } else {
            p_.setPen(QPen(colour(m.colour), pen_width_));
            p_.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            p_.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
        }
    }

    // Texts follow the same rules as the file writers (text_layout.h): the height is the
    // font's em, the glyphs are stretched sideways to the mean character width, and the
    // anchor sits on the descender line, at half the capital height or on the capital line.
    void operator()(const drawing::Text& t) {
        if (t.text.empty()) return;
        // The device's y runs downwards; text_layout works with y upwards.
        const SurfaceMap map{{t_.left(), -t_.bottom()}, t_.width(), t_.height()};
        const PlacedText placed = place_text(t, map);
        if (!(placed.em > 0.0) || !std::isfinite(placed.em) || !std::isfinite(placed.stretch))
            return;
        // The font is set at a whole number of pixels; the painter scales it to the em.
        QFont font(font_family());
        const int pixels = std::max(1, static_cast<int>(std::lround(placed.em)));
        font.setPixelSize(pixels);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        const double scale = placed.em / pixels;
        const QString text = QString::fromUtf8(t.text.c_str());
        const double advance = QFontMetricsF(font, p_.device()).horizontalAdvance(text);
        p_.save();
        p_.translate(placed.baseline.x, -placed.baseline.y);
        p_.rotate(-t.angle);
        p_.scale(scale * placed.stretch, scale);
        p_.setFont(font);
        p_.setPen(colour(t.colour));
        p_.drawText(QPointF(-advance_before_anchor(t.h_align) * advance, 0.0), text);
        p_.restore();
    }

  private:
    QPainter& p_;
    QRectF t_;
    double pen_width_ = 1.0;
};

}  // namespace

void set_graphics_font_family(const QString& family) {
    font_family() = family;
}

QString graphics_font_family() {
    return font_family();
}

void paint_picture(QPainter& painter, const drawing::Picture& picture, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(target);
    Replay replay(painter, target);
    for (const auto& item : picture.items) std::visit(replay, item);
    painter.restore();
}

}  // namespace kovra::graphics
