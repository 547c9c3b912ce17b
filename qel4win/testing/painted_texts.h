// What a painter puts on a page, as a printer is given it: each run of text with the point
// where it starts, on its baseline, and its width, in the page's pixels. The page takes
// the measures of another device (a printer, an image), so that texts are laid out on it
// as they are there.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTextItem>
#include <memory>
#include <vector>

namespace qel::test {

struct PaintedText {
    QString text;
    QPointF at;  // the start of its baseline
    qreal width = 0;
};

class TextPage : public QPaintDevice {
  public:
    explicit TextPage(const QPaintDevice& like) : like_(like), engine_(new Engine(texts)) {}
    ~TextPage() override = default;

    std::vector<PaintedText> texts;

    QPaintEngine* paintEngine() const override { return engine_.get(); }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return like_.width();
            case PdmHeight:
                return like_.height();
            case PdmWidthMM:
                return like_.widthMM();
            case PdmHeightMM:
                return like_.heightMM();
            case PdmNumColors:
                return like_.colorCount();
            case PdmDepth:
                return like_.depth();
            case PdmDpiX:
                return like_.logicalDpiX();
            case PdmDpiY:
                return like_.logicalDpiY();
            case PdmPhysicalDpiX:
                return like_.physicalDpiX();
            case PdmPhysicalDpiY:
                return like_.physicalDpiY();
            case PdmDevicePixelRatio:
                return static_cast<int>(like_.devicePixelRatio());
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(like_.devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    // Takes every call as it is made, transformed by the painter's matrix.
    class Engine : public QPaintEngine {
      public:
        explicit Engine(std::vector<PaintedText>& texts)
            : QPaintEngine(QPaintEngine::AllFeatures), texts_(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QTransform& m = painter()->transform();
            texts_.push_back({item.text(), m.map(p), item.width() * m.m11()});
        }
        Type type() const override { return QPaintEngine::User; }

      private:
        std::vector<PaintedText>& texts_;
    };

    const QPaintDevice& like_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace qel::test
