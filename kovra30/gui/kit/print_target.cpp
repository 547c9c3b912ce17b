/*
 * Turns the print dialog's settings into an ordered list of pages and a device to paint them on,
 * and words the messages for a range outside the document or a failed print. printed_pages clamps
 * the dialog's range to the document, reverses it for last page first, and repeats pages for
 * copies the device will not make. PrintTarget paints straight on the printer, or, for PDF output,
 * on a QPdfWriter writing into a QSaveFile; commit() or abort() then finishes the file or the job.
 */
#include "print_target.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

#include "save_file.h"

namespace kovra::kit {

namespace {

bool prints_to_file(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

// The first and last page (from 1) of the dialog's range within the document.
std::pair<int, int> page_range(const QPrinter& printer, int page_count) {
    int from = 1, to = page_count;
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(from, printer.fromPage());
        // A toPage() of 0 leaves the end at the last page; pages 3 to 9 of a 5-page document give
        // 3 to 5, and pages 9 to 12 give 9 to 5, which is empty.
        if (printer.toPage() > 0) to = std::min(to, printer.toPage());
    }
    return {from, to};
}

}  // namespace

std::vector<int> printed_pages(const QPrinter& printer, int page_count) {
    const auto [from, to] = page_range(printer, page_count);
    if (from > to) return {};
    std::vector<int> order;
    for (int p = from; p <= to; ++p) order.push_back(p - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(order.begin(), order.end());
    // A PDF file is written by our own writer, which knows nothing of copies.
    const int copies = prints_to_file(printer) || !printer.supportsMultipleCopies()
                           ? std::max(1, printer.copyCount())
                           : 1;
    std::vector<int> sequence;
    sequence.reserve(order.size() * static_cast<std::size_t>(copies));
    // Collated, two copies of pages 0 and 1 give 0, 1, 0, 1; not collated, they give 0, 0, 1, 1.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence.insert(sequence.end(), order.begin(), order.end());
    } else {
        for (int p : order) sequence.insert(sequence.end(), static_cast<std::size_t>(copies), p);
    }
    return sequence;
}

QString pages_outside_document(const QPrinter& printer, int page_count, const QString& what) {
    return QStringLiteral("Pages %1 to %2 cannot be printed: %3 fills %4.")
        .arg(printer.fromPage())
        .arg(printer.toPage())
        .arg(what, page_count == 1 ? QStringLiteral("1 page")
                                   : QStringLiteral("%1 pages").arg(page_count));
}

PrintTarget::PrintTarget(QPrinter& printer) : printer_(printer) {
    if (!prints_to_file(printer)) {
        device_ = &printer;
        return;
    }
    file_ = std::make_unique<QSaveFile>(printer.outputFileName());
    // When the file cannot be opened, device_ stays null and is_open() is false.
    if (!file_->open(QIODevice::WriteOnly)) return;
    pdf_ = std::make_unique<QPdfWriter>(file_.get());
    pdf_->setResolution(printer.resolution());
    pdf_->setPageLayout(printer.pageLayout());
    pdf_->setTitle(printer.docName());
    pdf_->setCreator(printer.creator());
    pdf_->setPdfVersion(printer.pdfVersion());
    device_ = pdf_.get();
}

PrintTarget::~PrintTarget() = default;

bool PrintTarget::to_file() const {
    return file_ != nullptr;
}

bool PrintTarget::commit() {
    // A print on the printer has no file to commit and counts as done.
    return !file_ || commit_whole(*file_);
}

void PrintTarget::abort() {
    if (file_) {
        file_->cancelWriting();
    } else {
        printer_.abort();
    }
}

QString print_failure(const QPrinter& printer) {
    if (prints_to_file(printer))
        return QStringLiteral("Cannot print to the file ") +
               QDir::toNativeSeparators(printer.outputFileName()) + QStringLiteral(".");
    return QStringLiteral("Cannot print on the printer ") + printer.printerName() +
           QStringLiteral(".");
}

}  // namespace kovra::kit
