/*
 * Renders a recorded picture through Qt's paint devices: raster images and Windows bitmap bytes,
 * SVG documents, paged devices such as printers and PDF writers, and clipboard data. bitmap_size
 * derives one pixel extent from the page's shape, and both the bitmap and the SVG document use it,
 * so both show the picture at the same scale. plot_file_bytes produces the two Qt formats here and
 * hands the other four to vector_file_bytes. Every path ends in paint_picture drawing into a
 * target rectangle.
 */
#include "devices/plot_devices.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "devices/picture_painter.h"

namespace kovra::devices {

namespace {

QByteArray bytes_of(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string string_of(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace

QSize bitmap_size(const PageOptions& page) {
    // fit_extent puts bitmap_long_side on the longer side; for shape 0.5 that gives 596 x 1192.
    // Rounding and the floor of 1 keep each side at least one pixel even for a very thin shape.
    const Extent extent = fit_extent(page.aspect, bitmap_long_side);
    return {std::max(1, static_cast<int>(std::lround(extent.width))),
            std::max(1, static_cast<int>(std::lround(extent.height)))};
}

QImage picture_image(const picture::Picture& picture, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so the white fill is the picture's background.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint_picture(painter, picture, QRectF(QPointF(0, 0), QSizeF(size)));
    // Ending the painter finishes all drawing into the image before it is returned.
    painter.end();
    return image;
}

QRectF fit_rect(const QRectF& room, double aspect) {
    // Try the full width first; when the matching height does not fit, fit the height instead. For
    // room 3000 x 1000 and shape 1.49, the width 3000 needs height 2013, so the height becomes
    // 1000 and the width 1490, left at 10 + 755 in the header's test case.
    double width = room.width(), height = width / aspect;
    if (height > room.height()) height = room.height(), width = height * aspect;
    return {room.left() + (room.width() - width) / 2.0, room.top() + (room.height() - height) / 2.0,
            width, height};
}

std::string bitmap_file(const picture::Picture& picture, const PageOptions& page) {
    // 24 bits a pixel, the most widely read kind of Windows bitmap.
    const QImage image =
        picture_image(picture, bitmap_size(page)).convertToFormat(QImage::Format_RGB888);
    // The writer encodes into an in-memory buffer; a failure throws DeviceError with Qt's message.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image)) throw DeviceError(writer.errorString().toStdString());
    return string_of(bytes);
}

std::string svg_document(const picture::Picture& picture, const PageOptions& page) {
    const QSize size = bitmap_size(page);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // A view box equal to the pixel size makes one user unit one bitmap pixel; at 112 dpi, 1192
    // units become 270.3 mm.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(svg_dots_per_inch);
    generator.setTitle(QString::fromStdString(page.title));
    generator.setDescription(QStringLiteral("Plot of kovra30"));
    QPainter painter;
    if (!painter.begin(&generator)) throw DeviceError("the SVG document could not be started");
    // Without this fill the document's background would be transparent.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    paint_picture(painter, picture, QRectF(QPointF(0, 0), QSizeF(size)));
    // The generator completes the document only when painting ends, so the bytes are read after
    // end().
    painter.end();
    return string_of(bytes);
}

std::string plot_file_bytes(PlotFileFormat format, const picture::Picture& picture,
                            const PageOptions& page) {
    // Each enumerator is listed so that a new format must be placed; the four vector formats, and
    // any value outside the enumeration, go to vector_file_bytes, which throws for the latter.
    switch (format) {
        case PlotFileFormat::bitmap:
            return bitmap_file(picture, page);
        case PlotFileFormat::svg:
            return svg_document(picture, page);
        case PlotFileFormat::windows_metafile:
        case PlotFileFormat::postscript:
        case PlotFileFormat::dxf:
        case PlotFileFormat::cgm:
            break;
    }
    return vector_file_bytes(format, picture, page);
}

void paint_page(QPainter& painter, const QPagedPaintDevice& device, const picture::Picture& picture,
                const PageOptions& page) {
    // Called only for its check, so a bad shape throws before anything is painted.
    fit_extent(page.aspect, 1.0);  // refuses a shape out of range
    // The room is the device's paintable area in device units, so the device's own margins stay
    // outside the picture.
    const QRectF room(0, 0, device.width(), device.height());
    paint_picture(painter, picture, fit_rect(room, page.aspect));
}

bool paint_on_page(QPagedPaintDevice& device, const picture::Picture& picture,
                   const PageOptions& page) {
    fit_extent(page.aspect, 1.0);  // refuses a shape out of range
    QPainter painter;
    // A device that cannot begin yields false without painting.
    if (!painter.begin(&device)) return false;
    paint_page(painter, device, picture, page);
    return painter.end();
}

std::unique_ptr<QMimeData> clipboard_data(const picture::Picture& picture,
                                          const PageOptions& page) {
    // Each of the three encodings renders the picture anew; the caller owns the returned data.
    auto data = std::make_unique<QMimeData>();
    data->setImageData(picture_image(picture, bitmap_size(page)));
    data->setData(QString::fromLatin1(svg_mime_type), bytes_of(svg_document(picture, page)));
    data->setData(QString::fromLatin1(wmf_mime_type),
                  bytes_of(vector_file_bytes(PlotFileFormat::windows_metafile, picture, page)));
    return data;
}

}  // namespace kovra::devices
