/*
 * Turns the recorded picture of a plot page into a graphics file, a print job or clipboard data,
 * asking every question and showing every message through the program's Dialogs. Save builds its
 * filters from the device layer's plot file types and lets the kit's save chooser settle a final
 * name through resolve_save_target. It then builds all of the file's bytes before writing them,
 * and any failure in either step is shown in one stop box. Print sets up a landscape,
 * high-resolution printer, asks the kit which copies of the single page to print, and paints them
 * through a PrintTarget that is committed only after every page and the painter's end succeeded.
 * Every file title and message box title starts with "KOVRA " followed by the version text.
 */
#include "gui/plot_output.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <stdexcept>

#include "devices/graphics_file.h"
#include "devices/plot_devices.h"
#include "devices/plot_file_types.h"
#include "gui/kit/print_target.h"

namespace kovra::gui {

namespace {

QString qs(std::string_view s) {
    // The size is passed explicitly, so a view that has no terminating null converts correctly.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::filesystem::path path_of(const QString& name) {
    // The conversion goes through UTF-16, so names with characters beyond Latin-1 keep them
    // between Qt and std::filesystem.
    return std::filesystem::path(name.toStdU16String());
}

QString name_of(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

QStringList file_filters() {
    // There is one filter per plot file type, in the order of plot_file_types, and the first one
    // is the filter the dialog starts with.
    QStringList filters;
    for (const auto& type : devices::plot_file_types)
        filters << QString::fromStdString(devices::dialog_filter(type));
    return filters;
}

devices::PlotFileFormat format_of_filter(const QString& filter) {
    // Matches a filter text back to its type; a text that matches no type falls back to the first
    // type's format, the same one save presets.
    for (const auto& type : devices::plot_file_types)
        if (filter == QString::fromStdString(devices::dialog_filter(type))) return type.format;
    return devices::plot_file_types.front().format;
}

// The picture on `copies` pages of the print; false when the print did not reach its
// printer or file whole.
bool print_copies(kit::PrintTarget& target, const picture::Picture& picture, std::size_t copies) {
    // A target that did not open prints nothing, and the caller reports the failure.
    if (!target.is_open()) return false;
    QPagedPaintDevice& device = target.device();
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (std::size_t k = 0; k < copies; ++k) {
        // Each copy after the first starts on a new page, so copies = 3 gives three pages. A
        // refused page break abandons the job through the target before the painter is ended.
        if (k > 0 && !device.newPage()) {
            target.abort();
            painter.end();
            return false;
        }
        devices::paint_page(painter, device, picture);
    }
    // Because of the short-circuit, commit is attempted only when painter.end succeeded.
    return painter.end() && target.commit();
}

}  // namespace

DialogPlotOutput::DialogPlotOutput(kit::Dialogs& dialogs, QString version)
    : dialogs_(dialogs), version_(std::move(version)) {}

void DialogPlotOutput::report(QWidget* parent, const QString& text, kit::Icon icon) {
    // Every message has only an OK button and is titled "KOVRA " plus the version, e.g. "KOVRA 3.0
    // " for the version "3.0 ".
    dialogs_.message_box(parent, {QStringLiteral("KOVRA ") + version_, text, kit::Buttons::ok, icon,
                                  kit::Answer::ok});
}

void DialogPlotOutput::save(QWidget* parent, std::string_view plot_name,
                            const picture::Picture& picture) {
    const QString title =
        QStringLiteral("KOVRA ") + version_ + QStringLiteral(": Choose filename for plot output");
    const QStringList filters = file_filters();
    // The preset name is the plot name taken against the current directory, e.g. "summary" becomes
    // <current directory>/summary.
    const QString start = QDir::current().absoluteFilePath(qs(plot_name));
    // The chooser gets this as its preset filter, and the value it holds once the chooser returns
    // decides the format below.
    QString filter = filters.front();
    const std::optional<QString> name = kit::save_file_name_under_final_name(
        dialogs_, parent, title, start, filters, filter, QStringLiteral("KOVRA ") + version_,
        [](const QString& chosen, const QString& filter) {
            // Gives the chooser the name that will really be written, e.g. "ssb" with the CGM
            // filter becomes "ssb.cgm", so any question about replacing a file names that file.
            return name_of(
                devices::resolve_save_target(path_of(chosen), format_of_filter(filter)).file);
        });
    // An empty result means the user cancelled the dialog.
    if (!name) {
        report(parent, QStringLiteral("No file selected"), kit::Icon::information);
        return;
    }
    // The final name keeps the format it was made for.
    const devices::SaveTarget target =
        devices::resolve_save_target(path_of(*name), format_of_filter(filter));

    const devices::PageOptions page = page_options(plot_name);
    // The inner handler turns any std::exception raised while building the bytes into a
    // GraphicsFileError that names the target file. The outer handler then reports build and write
    // failures alike, and no writing starts until the bytes are complete.
    try {
        std::string bytes;
        try {
            bytes = devices::plot_file_bytes(target.format, picture, page);
        } catch (const std::exception& e) {
            throw devices::GraphicsFileError(target.file, e.what());
        }
        devices::write_graphics_file(target.file, bytes);
    } catch (const devices::GraphicsFileError& e) {
        report(parent, QString::fromStdString(e.what()), kit::Icon::stop);
    }
}

void DialogPlotOutput::print(QWidget* parent, std::string_view plot_name,
                             const picture::Picture& picture) {
    // The high-resolution mode and landscape orientation are only the presets; the print dialog
    // below may change them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // The print job is named after the plot, which also names the file of a print to PDF.
    printer.setDocName(qs(plot_name));
    // A cancelled print dialog ends the print without any message.
    if (!dialogs_.setup_printer(parent, printer, false)) return;
    // The plot is one page: each copy of it that the printer does not make itself.
    const std::vector<int> pages = kit::printed_pages(printer, 1);
    // An empty list means the chosen page range leaves out page 1, e.g. pages 2 to 3, and this is
    // reported as information rather than as a failure.
    if (pages.empty()) {
        report(parent, kit::pages_outside_document(printer, 1, QStringLiteral("the plot")),
               kit::Icon::information);
        return;
    }
    kit::PrintTarget target(printer);
    if (!print_copies(target, picture, pages.size()))
        report(parent, kit::print_failure(printer), kit::Icon::stop);
}

void DialogPlotOutput::copy(QWidget*, std::string_view plot_name, const picture::Picture& picture) {
    // The parent is unused because copying shows no message. The clipboard takes ownership of the
    // released mime data.
    QApplication::clipboard()->setMimeData(
        devices::clipboard_data(picture, page_options(plot_name)).release());
}

devices::PageOptions DialogPlotOutput::page_options(std::string_view plot_name) const {
    // Only the title is set, e.g. "KOVRA 3.0 : year effects"; every other page option keeps its
    // default.
    devices::PageOptions page;
    page.title =
        (QStringLiteral("KOVRA ") + version_ + QStringLiteral(": ") + qs(plot_name)).toStdString();
    return page;
}

}  // namespace kovra::gui
