// The devices that Qt provides for a recorded picture: a bitmap, an SVG document, a printed
// page (any paged device: a printer, a PDF writer) and the clipboard's data. With the
// writers of plot_file_types.h they give a plot page in each of the six file formats.
#pragma once

#include <QImage>
#include <QMimeData>
#include <QRectF>
#include <QSize>
#include <memory>
#include <stdexcept>
#include <string>

#include "devices/page.h"
#include "devices/plot_file_types.h"
#include "picture/picture.h"

class QPagedPaintDevice;
class QPainter;

namespace kovra::devices {

// Bitmaps (saved and copied) are this many pixels along their longer side: a plot of shape
// 1.49 is 1192 x 800 pixels.
inline constexpr int bitmap_long_side = 1192;
// SVG documents have as many user units as the bitmap has pixels, at this resolution: a
// plot of shape 1.49 is 270 x 181 mm.
inline constexpr int svg_dots_per_inch = 112;

// A file format that Qt failed to produce.
class DeviceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The pixel size of a bitmap of the page's shape. Throws std::invalid_argument for a shape
// out of range.
QSize bitmap_size(const PageOptions& page = {});

// The picture painted on white over the whole image.
QImage picture_image(const picture::Picture& picture, QSize size);

// The largest rectangle of the given shape (width / height) centred in `room`.
QRectF fit_rect(const QRectF& room, double aspect);

// A Windows bitmap file (24 bits a pixel) of bitmap_size(page).
std::string bitmap_file(const picture::Picture& picture, const PageOptions& page = {});

// An SVG document of the picture, with the page's title.
std::string svg_document(const picture::Picture& picture, const PageOptions& page = {});

// The bytes of a picture in any of the six formats. Throws std::invalid_argument for a
// shape out of range and DeviceError when Qt cannot encode the picture.
std::string plot_file_bytes(PlotFileFormat format, const picture::Picture& picture,
                            const PageOptions& page = {});

// Paints the picture on the page of `device` that `painter` paints, as large as it fits
// keeping its shape, centred. Throws std::invalid_argument for a shape out of range.
void paint_page(QPainter& painter, const QPagedPaintDevice& device, const picture::Picture& picture,
                const PageOptions& page = {});

// Paints the picture on the device's page as paint_page does, from beginning the device to
// ending it. False when the device cannot be opened (an output file that cannot be
// written, a printer that is not there) or fails to finish.
bool paint_on_page(QPagedPaintDevice& device, const picture::Picture& picture,
                   const PageOptions& page = {});

// What a copy puts on the clipboard: the picture as an image (which the clipboard offers in
// the usual raster types), as an SVG document ("image/svg+xml") and as a Windows Metafile
// ("image/x-wmf"), since the clipboards of Linux have no metafile type of their own.
inline constexpr const char* svg_mime_type = "image/svg+xml";
inline constexpr const char* wmf_mime_type = "image/x-wmf";
std::unique_ptr<QMimeData> clipboard_data(const picture::Picture& picture,
                                          const PageOptions& page = {});

}  // namespace kovra::devices
