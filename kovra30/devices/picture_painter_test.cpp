#include "devices/picture_painter.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "picture/text_metrics.h"

namespace kovra::devices {

using namespace picture;

class PicturePainterTest : public QObject {
    Q_OBJECT

  private:
    static QImage render(const Picture& p, QSize size = {400, 300}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        paint_picture(painter, p, QRectF(0, 0, size.width(), size.height()));
        return image;
    }
    // The columns (or rows) that hold a dark pixel inside `box`.
    static int dark_extent(const QImage& image, const QRect& box, bool columns) {
        int first = -1, last = -1;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    const int v = columns ? x : y;
                    if (first < 0 || v < first) first = v;
                    last = std::max(last, v);
                }
        return first < 0 ? 0 : last - first + 1;
    }

  private slots:
    void shapesLandWhereThePictureSaysWithYUp() {
        Picture p;
        p.items.push_back(Fill{{0, 0, 1, 1}, {255, 255, 255}});
        Polyline line;
        line.points = {{0.1, 0.5}, {0.9, 0.5}};
        line.colour = {255, 0, 0};
        p.items.push_back(line);
        Marker dot;
        dot.at = {0.25, 0.75};
        dot.shape = MarkerShape::filled_circle;
        dot.size = 0.05;
        dot.colour = {0, 0, 255};
        p.items.push_back(dot);
        const QImage image = render(p);
        // Antialiased, the line covers two pixel rows half each.
        const QColor on_line(image.pixel(200, 150));
        QVERIFY(on_line.red() == 255 && on_line.green() < 160 && on_line.blue() < 160);
        QCOMPARE(QColor(image.pixel(100, 75)), QColor(Qt::blue));
        QCOMPARE(QColor(image.pixel(300, 225)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(200, 100)), QColor(Qt::white));
    }

    void textTakesItsHeightWidthAndDirectionFromThePicture() {
        QVERIFY(!QFontInfo(QFont(QStringLiteral("Arial"))).family().isEmpty());
        auto text = [](double char_width, double angle) {
            Picture p;
            p.items.push_back(Fill{{0, 0, 1, 1}, {255, 255, 255}});
            Text t;
            t.at = {0.5, 0.5};
            t.text = "Year effects";
            t.height = 0.1;
            t.char_width = char_width;
            t.angle = angle;
            p.items.push_back(t);
            return p;
        };
        const QRect all(0, 0, 400, 300);
        const QImage narrow = render(text(0.02, 0.0));
        const QImage wide = render(text(0.04, 0.0));
        const int w1 = dark_extent(narrow, all, true), w2 = dark_extent(wide, all, true);
        // Twelve characters of mean width 0.02 of 400 pixels: about 96 pixels.
        QVERIFY2(w1 > 70 && w1 < 120, qPrintable(QString::number(w1)));
        QVERIFY(w2 > 1.7 * w1 && w2 < 2.3 * w1);
        // Centred on its anchor, and no taller than its height (30 pixels).
        QVERIFY(dark_extent(narrow, all, false) <= 30);
        const int left = dark_extent(narrow, QRect(0, 0, 200, 300), true);
        const int right = dark_extent(narrow, QRect(200, 0, 200, 300), true);
        QVERIFY(std::abs(left - right) < 12);
        // Turned upwards, the same text runs down the picture instead.
        const QImage up = render(text(0.02 * 400 / 300, 90.0));
        QVERIFY(dark_extent(up, all, false) > 70);
        QVERIFY(dark_extent(up, all, true) <= 30 * 400 / 300);
    }

    // The kit keeps texts inside their areas by Arial's widths: a font that fontconfig
    // gives for Arial but is wider (DejaVu Sans, where no metric-compatible font is
    // installed) is narrowed to them, and Arial itself fills them.
    void aTextTakesTheWidthTheKitMeasuredWhateverFontDrawsIt() {
        Text t;
        t.at = {0.5, 0.5};
        t.text = "Northern Ireland acoustic surveys (age disaggregated)";
        t.height = 0.04;
        t.char_width = 0.013333;
        const QSize size(1192, 800);
        const double measured =
            advance_em(t.text) / kArialMeanAdvance * t.char_width * size.width();
        Picture p;
        p.items.push_back(Fill{{0, 0, 1, 1}, {255, 255, 255}});
        p.items.push_back(t);
        const QString arial = QStringLiteral("Arial");
        for (const QString& family : {QStringLiteral("DejaVu Sans"), arial}) {
            set_graphics_font_family(family);
            QFont font(family);
            font.setPixelSize(32);
            const double natural =
                QFontMetricsF(font).horizontalAdvance(QString::fromStdString(t.text)) /
                (32.0 * advance_em(t.text));
            // The ink as drawn, from its first dark column to its last.
            const int width = dark_extent(render(p, size), QRect(QPoint(0, 0), size), true);
            QVERIFY2(width <= measured && width > 0.95 * measured,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels, %4 of Arial's widths")
                                    .arg(family)
                                    .arg(width)
                                    .arg(measured)
                                    .arg(natural)));
        }
        set_graphics_font_family(arial);
    }
};

}  // namespace kovra::devices

QTEST_MAIN(kovra::devices::PicturePainterTest)
#include "picture_painter_test.moc"
