// The devices Qt gives a recorded picture, read back by other programs: the SVG document by
// Qt's XML reader and by librsvg, the PDF page by Ghostscript; and the bitmap, the SVG and
// the PostScript file show the same picture, texts in the same places.
#include "devices/plot_devices.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPdfWriter>
#include <QXmlStreamReader>

#include "devices/postscript_writer.h"
#include "devices/wmf_writer.h"
#include "temp_dir.h"
#include "testing/device_output.h"
#include "testing/test_picture.h"

namespace kovra::devices {
namespace {

using namespace testing;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>("devices_test"));

QByteArray bytes_of(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The pixels of a normalised rectangle of the picture in an image of it.
QRect pixels(const QImage& image, const picture::Rect& r) {
    const double w = image.width(), h = image.height();
    return QRect(QPoint(static_cast<int>(r.x1 * w), static_cast<int>((1.0 - r.y2) * h)),
                 QPoint(static_cast<int>(r.x2 * w), static_cast<int>((1.0 - r.y1) * h)));
}

// The box of the black pixels (texts and black lines) within a rectangle of the picture.
QRect black_box(const QImage& image, const picture::Rect& where) {
    QRect box;
    const QRect area = pixels(image, where) & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 110 && c.green() < 110 && c.blue() < 110) box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Whether a red pixel lies in the column x within a pixel of the row y.
bool red_near(const QImage& image, int x, int y) {
    for (int row = y - 1; row <= y + 1; ++row) {
        const QColor c = image.pixelColor(x, row);
        if (c.red() > 200 && c.green() < 150 && c.blue() < 150) return true;
    }
    return false;
}

// Parts of the fixture picture that hold one text each and nothing else black.
struct TextArea {
    const char* name;
    picture::Rect area;
};
constexpr TextArea text_areas[] = {
    {"title", {0.0, 0.87, 1.0, 1.0}},
    {"y title", {0.0, 0.16, 0.13, 0.84}},
    {"x title", {0.0, 0.0, 1.0, 0.13}},
    {"label", {0.73, 0.255, 0.90, 0.33}},
};

// Each text of `image` lies where the bitmap of the picture has it, within `tolerance`
// pixels on every side.
void expect_texts_as_in_bitmap(const QImage& image, int tolerance, const char* device) {
    const QImage bitmap = picture_image(fixture_picture(), bitmap_size());
    ASSERT_EQ(image.size(), bitmap.size()) << device;
    for (const auto& text : text_areas) {
        const QRect expected = black_box(bitmap, text.area);
        const QRect seen = black_box(image, text.area);
        ASSERT_FALSE(expected.isEmpty()) << text.name;
        EXPECT_NEAR(seen.left(), expected.left(), tolerance) << device << ": " << text.name;
        EXPECT_NEAR(seen.right(), expected.right(), tolerance) << device << ": " << text.name;
        EXPECT_NEAR(seen.top(), expected.top(), tolerance) << device << ": " << text.name;
        EXPECT_NEAR(seen.bottom(), expected.bottom(), tolerance) << device << ": " << text.name;
    }
}

TEST(PlotDevices, TheBitmapIsA24BitWindowsBitmapOfThePicture) {
    PageOptions page;
    EXPECT_EQ(bitmap_size(page), QSize(1192, 800));
    page.aspect = 0.5;
    EXPECT_EQ(bitmap_size(page), QSize(596, 1192));
    page.aspect = 0.0;
    EXPECT_THROW(bitmap_size(page), std::invalid_argument);

    const std::string bmp = bitmap_file(fixture_picture());
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);  // bits a pixel
    QBuffer buffer;
    buffer.setData(bytes_of(bmp));
    QImageReader reader(&buffer, "bmp");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              picture_image(fixture_picture(), QSize(1192, 800)));
    EXPECT_TRUE(red_near(image, 600, 240));  // the red line, 0.70 up the picture
}

TEST(PlotDevices, TheSvgDocumentHasTitleSizeAndTheTextsOfThePicture) {
    PageOptions page;
    page.title = "KOVRA 3.0 : year effects";
    const std::string svg = svg_document(fixture_picture(), page);
    QXmlStreamReader xml(bytes_of(svg));
    QStringList texts;
    QString svg_title, view_box, width, height;
    int depth = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (depth++ == 0) {
            EXPECT_EQ(xml.name().toString(), "svg");
            view_box = xml.attributes().value("viewBox").toString();
            width = xml.attributes().value("width").toString();
            height = xml.attributes().value("height").toString();
        } else if (xml.name() == QStringLiteral("title")) {
            svg_title = xml.readElementText();
        } else if (xml.name() == QStringLiteral("text")) {
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(svg_title, "KOVRA 3.0 : year effects");
    EXPECT_EQ(view_box, "0 0 1192 800");
    // 270 x 181 mm.
    EXPECT_TRUE(width.endsWith("mm") && std::abs(width.chopped(2).toDouble() - 270.3) < 0.1)
        << width.toStdString();
    EXPECT_TRUE(height.endsWith("mm") && std::abs(height.chopped(2).toDouble() - 181.4) < 0.1)
        << height.toStdString();
    for (const char* text : {title, y_title, x_title, label})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

TEST(PlotDevices, LibrsvgShowsTheSvgDocumentAsTheBitmap) {
    REQUIRE_PROGRAM("rsvg-convert", "librsvg2-bin");
    test_helpers::TempDir dir("svg-test");
    write_bytes(dir / "plot.svg", svg_document(fixture_picture()));
    const auto run =
        run_command("rsvg-convert -w 1192 -b white -o " + quoted((dir / "plot.png").string()) +
                    " " + quoted((dir / "plot.svg").string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const QImage rendered(QString::fromStdString((dir / "plot.png").string()));
    ASSERT_FALSE(rendered.isNull());
    // librsvg rounds the height of 1192 / 1.49 up to 801.
    const QImage image = rendered.copy(0, 0, 1192, 800);
    expect_texts_as_in_bitmap(image, 3, "SVG");
    EXPECT_TRUE(red_near(image, 600, 240));
}

TEST(PlotDevices, GhostscriptShowsThePostScriptFileAsTheBitmap) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    // At this resolution the 770 pt wide picture is 1192 pixels wide.
    const double points = 1192.0 / 770.0;
    test_helpers::TempDir dir("ps-test");
    write_bytes(dir / "plot.ps", postscript_document(fixture_picture()));
    const auto run = run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r" +
                                 std::to_string(points * 72.0) +
                                 " -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile=- " +
                                 quoted((dir / "plot.ps").string()));
    ASSERT_EQ(run.status, 0);
    const Image ppm = read_ppm(run.output);
    ASSERT_GT(ppm.width, 0);
    QImage page(ppm.width, ppm.height, QImage::Format_RGB32);
    for (int y = 0; y < ppm.height; ++y)
        for (int x = 0; x < ppm.width; ++x) {
            const auto c = ppm.at(x, y);
            page.setPixelColor(x, y, QColor(c[0], c[1], c[2]));
        }
    // The picture lies across the portrait page, its top towards the page's left edge:
    // turned back, it is 36 pt from the left and centred from top to bottom.
    const QImage landscape = page.transformed(QTransform().rotate(90));
    const QPointF corner(36.0 * points, (595.0 - 770.0 / 1.49) / 2.0 * points);
    const QImage image = landscape.copy(qRound(corner.x()), qRound(corner.y()), 1192, 800);
    expect_texts_as_in_bitmap(image, 3, "PostScript");
}

TEST(PlotDevices, APagedDeviceGetsThePictureFittedAndCentred) {
    const struct {
        QRectF room;
        double aspect;
        QRectF fitted;
    } cases[] = {
        {{0, 0, 1490, 2000}, 1.49, {0, 500, 1490, 1000}},
        {{10, 20, 3000, 1000}, 1.49, {10 + 755, 20, 1490, 1000}},
        {{0, 0, 200, 100}, 2.0, {0, 0, 200, 100}},
    };
    for (const auto& c : cases) EXPECT_EQ(fit_rect(c.room, c.aspect), c.fitted);

    REQUIRE_PROGRAM("gs", "ghostscript");
    test_helpers::TempDir dir("pdf-test");
    const QString file = QString::fromStdString((dir / "plot.pdf").string());
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        ASSERT_TRUE(paint_on_page(pdf, fixture_picture()));
    }
    const auto text = run_command(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite "
        "-sOutputFile=- " +
        quoted(file.toStdString()));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_TRUE(QString::fromStdString(text.output).simplified().contains(title)) << text.output;
    // At 72 dpi: A4 across, 842 x 595 pt; the picture as wide as the page less its 10 mm
    // margins, and centred from top to bottom.
    const auto run = run_command(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 "
        "-sOutputFile=- " +
        quoted(file.toStdString()));
    ASSERT_EQ(run.status, 0);
    const Image ppm = read_ppm(run.output);
    ASSERT_EQ(ppm.width, 842);
    ASSERT_EQ(ppm.height, 595);
    const double margin = 10.0 / 25.4 * 72.0, width = 842.0 - 2.0 * margin;
    const double height = width / 1.49, top = (595.0 - height) / 2.0;
    auto pixel = [&](picture::Point p) {
        return QPoint(static_cast<int>(margin + p.x * width),
                      static_cast<int>(top + (1.0 - p.y) * height));
    };
    const QPoint on_red = pixel({0.5, red_line_y});
    bool red = false;
    for (int y = on_red.y() - 2; y <= on_red.y() + 2; ++y)
        red |= ppm.at(on_red.x(), y)[0] > 200 && ppm.at(on_red.x(), y)[1] < 150;
    EXPECT_TRUE(red);
    const QPoint on_frame = pixel({frame.x1, 0.3});
    bool black = false;
    for (int x = on_frame.x() - 2; x <= on_frame.x() + 2; ++x)
        black |= ppm.at(x, on_frame.y())[0] < 120;
    EXPECT_TRUE(black);

    QPdfWriter nowhere(QString::fromStdString((dir / "missing" / "plot.pdf").string()));
    EXPECT_FALSE(paint_on_page(nowhere, fixture_picture()));
}

TEST(PlotDevices, TheClipboardGetsAnImageAnSvgDocumentAndAWindowsMetafile) {
    PageOptions page;
    page.title = "KOVRA 3.0 : year effects";
    const auto data = clipboard_data(fixture_picture(), page);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image, picture_image(fixture_picture(), QSize(1192, 800)));
    EXPECT_EQ(data->data(svg_mime_type), bytes_of(svg_document(fixture_picture(), page)));
    EXPECT_EQ(data->data(wmf_mime_type), bytes_of(windows_metafile(fixture_picture(), page)));
}

}  // namespace
}  // namespace kovra::devices
