#include "devices/picture_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "devices/text_layout.h"

namespace kovra::devices {
namespace {

QString& font_family() {
    static QString family = QStringLiteral("Arial");
    return family;
}

QColor colour(const picture::Colour& c) {
    return QColor(c.red, c.green, c.blue);
}

// A text as the painter sets it: the font at a whole number of pixels, the transform from
// the font's pixels to the device, and where the text starts in the font's pixels.
struct SetText {
    QFont font;
    QString text;
    QTransform transform;
    QPointF origin;
};

// Texts follow the same rules as the file writers (text_layout.h): the height is the font's
// em, the glyphs are stretched sideways to the mean character width, and the anchor sits on
// the descender line, at half the capital height or on the capital line. A font wider than
// the widths the kit measured texts with (a substitute for Arial that is not
// metric-compatible with it) is narrowed to them, so a text takes no more room than the kit
// gave it.
std::optional<SetText> set_text(const picture::Text& t, const QRectF& target,
                                QPaintDevice* device) {
    if (t.text.empty()) return std::nullopt;
    // The device's y runs downwards; text_layout works with y upwards.
    const SurfaceMap map{{target.left(), -target.bottom()}, target.width(), target.height()};
    const PlacedText placed = place_text(t, map);
    if (!(placed.em > 0.0) || !std::isfinite(placed.em) || !std::isfinite(placed.stretch))
        return std::nullopt;
    // The font is set at a whole number of pixels; the transform scales it to the em.
    SetText set;
    set.font = QFont(font_family());
    const int pixels = std::max(1, static_cast<int>(std::lround(placed.em)));
    set.font.setPixelSize(pixels);
    set.font.setHintingPreference(QFont::PreferNoHinting);
    set.font.setKerning(false);
    set.text = QString::fromUtf8(t.text.c_str());
    const QFontMetricsF metrics =
        device ? QFontMetricsF(set.font, device) : QFontMetricsF(set.font);
    const double advance = metrics.horizontalAdvance(set.text);
    // Within a hundredth, which the kit leaves free beside a text, a font matches the widths.
    const double measured = picture::advance_em(t.text) * pixels;
    const double narrow = advance > 1.01 * measured && measured > 0.0 ? measured / advance : 1.0;
    const double scale = placed.em / pixels;
    set.transform.translate(placed.baseline.x, -placed.baseline.y);
    set.transform.rotate(-t.angle);
    set.transform.scale(scale * placed.stretch * narrow, scale);
    set.origin = QPointF(-advance_before_anchor(t.h_align) * advance, 0.0);
    return set;
}

class Replay {
  public:
    Replay(QPainter& p, const QRectF& target) : p_(p), t_(target) {
        // Lines about one pixel wide on a screen, and as thin on paper.
        pen_width_ = std::max(1.0, t_.height() / 600.0);
    }

    QPointF at(const picture::Point& q) const {
        return {t_.left() + q.x * t_.width(), t_.top() + (1.0 - q.y) * t_.height()};
    }

    void operator()(const picture::Fill& f) {
        const QPointF a = at({f.rect.x1, f.rect.y2}), b = at({f.rect.x2, f.rect.y1});
        p_.fillRect(QRectF(a, b), colour(f.colour));
    }

    void operator()(const picture::Polyline& l) {
        QPen pen(colour(l.colour), pen_width_);
        pen.setCapStyle(Qt::FlatCap);
        // Dashes as long as on paper: 6 on, 3 off in 517 high.
        if (l.style == picture::LineStyle::dashed) {
            const double dash = std::max(1.0, t_.height() * 6.0 / 517.0 / pen_width_);
            pen.setDashPattern({dash, dash / 2.0});
        }
        p_.setPen(pen);
        p_.setBrush(Qt::NoBrush);
        QPolygonF poly;
        for (const auto& q : l.points) poly << at(q);
        p_.drawPolyline(poly);
    }

    void operator()(const picture::Marker& m) {
        const QPointF c = at(m.at);
        const double r = std::max(1.5, m.size * t_.height() / 2.0);
        if (m.shape == picture::MarkerShape::filled_circle) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(colour(m.colour));
            p_.drawEllipse(c, r, r);
        } else {
            p_.setPen(QPen(colour(m.colour), pen_width_));
            p_.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
            p_.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
        }
    }

    void operator()(const picture::Text& t) {
        const auto set = set_text(t, t_, p_.device());
        if (!set) return;
        p_.save();
        p_.setTransform(set->transform, true);
        p_.setFont(set->font);
        p_.setPen(colour(t.colour));
        p_.drawText(set->origin, set->text);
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

void paint_picture(QPainter& painter, const picture::Picture& picture, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(target);
    Replay replay(painter, target);
    for (const auto& item : picture.items) std::visit(replay, item);
    painter.restore();
}

}  // namespace kovra::devices
