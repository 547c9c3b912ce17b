// For tests of the windows: what a widget, or a recorded picture replayed by the window's
// painter, puts on a device, as the device is asked to draw it: the texts with the box
// that the ink of their glyphs takes there (the font's tight bounding box of the text,
// through the painter's transform), and the polylines.
#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QTextItem>
#include <QWidget>
#include <vector>

#include "devices/picture_painter.h"
#include "picture/picture.h"

namespace kovra::testing {

struct Drawing {
    struct Text {
        QString text;
        QRectF ink;  // device pixels, y down
    };
    std::vector<Text> texts;
    std::vector<QPolygonF> polylines;

    QStringList text_list() const {
        QStringList l;
        for (const Text& t : texts) l << t.text;
        return l;
    }
    // Plot frames: closed outlines of five points.
    int frames() const {
        int n = 0;
        for (const QPolygonF& p : polylines) n += p.size() == 5 && p.first() == p.last();
        return n;
    }
};

// A paint device that draws nothing and records the texts and polylines it is given.
class RecordingDevice : public QPaintDevice {
  public:
    explicit RecordingDevice(QSize size) : size_(size), engine_(drawing) {}
    ~RecordingDevice() override = default;

    Drawing drawing;
    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    class Engine : public QPaintEngine {
      public:
        explicit Engine(Drawing& out) : QPaintEngine(AllFeatures), out_(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
            if (mode != PolylineMode) return;
            QPolygonF polyline;
            for (int i = 0; i < count; ++i)
                polyline << painter()->combinedTransform().map(points[i]);
            out_.polylines.push_back(polyline);
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text());
            out_.texts.push_back(
                {item.text(), painter()->combinedTransform().mapRect(ink.translated(p))});
        }
        Type type() const override { return User; }

      private:
        Drawing& out_;
    };

    QSize size_;
    mutable Engine engine_;
};

// What a widget draws when it is painted at its size.
inline Drawing drawing_of(QWidget& widget) {
    RecordingDevice device(widget.size());
    widget.render(&device);
    return device.drawing;
}

// What the window's painter draws of a picture on a surface of `size` pixels.
inline Drawing drawing_of(const picture::Picture& picture, QSize size) {
    RecordingDevice device(size);
    QPainter painter(&device);
    devices::paint_picture(painter, picture, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return device.drawing;
}

}  // namespace kovra::testing
