#include "graphics/picture_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <variant>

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
        if (l.style == drawing::LineStyle::dashed) pen.setDashPattern({6.0, 4.0});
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

    void operator()(const drawing::Text& t) {
        const double height = t.height * t_.height();
        if (height <= 0.0 || t.text.empty()) return;
        QFont font(font_family());
        font.setPixelSize(std::max(1, qRound(height)));
        const QFontMetricsF metrics(font);
        // Stretch the glyphs so that the mean character width is the picture's.
        const double mean_width = metrics.averageCharWidth();
        const double stretch = mean_width > 0 ? t.char_width * t_.width() / mean_width : 1.0;
        const QString text = QString::fromUtf8(t.text.c_str());
        const double width = metrics.horizontalAdvance(text);
        double dx = 0.0, dy = 0.0;
        switch (t.h_align) {
            case drawing::HAlign::left:
                dx = 0.0;
                break;
            case drawing::HAlign::centre:
                dx = -width / 2.0;
                break;
            case drawing::HAlign::right:
                dx = -width;
                break;
        }
        switch (t.v_align) {
            case drawing::VAlign::bottom:
                dy = -metrics.descent();
                break;
            case drawing::VAlign::middle:
                dy = (metrics.ascent() - metrics.descent()) / 2.0;
                break;
            case drawing::VAlign::top:
                dy = metrics.ascent();
                break;
        }
        p_.save();
        p_.translate(at(t.at));
        p_.rotate(-t.angle);
        p_.scale(stretch, 1.0);
        p_.setFont(font);
        p_.setPen(colour(t.colour));
        p_.drawText(QPointF(dx, dy), text);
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
