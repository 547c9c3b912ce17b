// The texts that a picture puts on a device of a given size: each run of text with the
// point where it starts, on its baseline, and its width, in the device's pixels. Lines,
// shapes and images are left out.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <functional>
#include <memory>
#include <vector>

namespace qel::test {

// One recorded run of text, in the device's pixels after the painter's transform.
struct DrawnText {
    QString text;
    QPointF at;  // the start of its baseline
    qreal width = 0;
};

namespace drawn_texts_detail {

// Claims every paint feature, so QPainter passes its calls straight to this engine instead of
// emulating them. Only text items are recorded; every other draw call has an empty body, so it
// leaves no trace.
class Engine : public QPaintEngine {
  public:
    explicit Engine(std::vector<DrawnText>& texts)
        : QPaintEngine(QPaintEngine::AllFeatures), texts_(texts) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QTransform& m = painter()->transform();
        // The start point is mapped through the painter's full transform. The width is scaled only
        // by m11, the horizontal scale, so rotation or shear is not reflected in it.
        texts_.push_back({item.text(), m.map(p), item.width() * m.m11()});
    }
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    Type type() const override { return QPaintEngine::User; }

  private:
    // Refers to the caller's vector, which must outlive the engine.
    std::vector<DrawnText>& texts_;
};

// A paint device of a fixed pixel size whose metrics describe a 96-dpi screen with a pixel ratio
// of 1.
class Device : public QPaintDevice {
  public:
    Device(QSize size, std::vector<DrawnText>& texts)
        : size_(size), engine_(std::make_unique<Engine>(texts)) {}
    QPaintEngine* paintEngine() const override { return engine_.get(); }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                // Converts pixels to millimetres at 96 dpi: 25.4 mm per inch divided by 96 equals
                // 254/960, so 960 px gives 254 mm. The integer division truncates.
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
                // The scaled ratio is the ratio of 1 times Qt's fixed scale factor.
                return static_cast<int>(devicePixelRatioFScale());
        }
        // Any metric not listed reads as 0.
        return 0;
    }

  private:
    QSize size_;
    // The device owns the engine, so the engine lives exactly as long as the device.
    std::unique_ptr<Engine> engine_;
};

}  // namespace drawn_texts_detail

// The texts that `draw` puts on a device of `size` pixels at 96 dots per inch.
inline std::vector<DrawnText> texts_drawn(QSize size, const std::function<void(QPainter&)>& draw) {
    // `texts` is declared before the device and the painter, so it outlives the engine that
    // appends to it.
    std::vector<DrawnText> texts;
    drawn_texts_detail::Device device(size, texts);
    QPainter painter(&device);
    draw(painter);
    // Ends painting explicitly, so every text item has been recorded before the vector is
    // returned.
    painter.end();
    return texts;
}

}  // namespace qel::test
