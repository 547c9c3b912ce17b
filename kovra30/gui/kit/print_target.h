// What the windows' prints share once the print dialog has set the printer up: the pages
// to put on paper, and the device to paint them on.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QSaveFile;

namespace kovra::kit {

// The pages (from 0) of a document of `page_count` pages in the order they go to paper:
// those of the dialog's page range (every page when it names none) in its page order, as
// many copies as it asks for where the printer does not make them itself (always for a
// PDF file), collated or not. Empty when the range holds none of the document's pages.
std::vector<int> printed_pages(const QPrinter& printer, int page_count);

// What the user is told when the range holds none of the pages: "Pages 9 to 12 cannot be
// printed: the text fills 5 pages." for the document `what` ("the text").
QString pages_outside_document(const QPrinter& printer, int page_count, const QString& what);

// What the user is told when a print fails: "Cannot print to the file <name>." or "Cannot
// print on the printer <name>."
QString print_failure(const QPrinter& printer);

// The paged device a print paints on: the printer itself, or, for a print to a PDF file,
// a PDF writer set up as the printer is (page layout, resolution, title) that writes into
// a save file, so that the file is replaced only once the print is whole. A print that
// fails or is cancelled leaves an older file as it was and no new one.
class PrintTarget {
  public:
    explicit PrintTarget(QPrinter& printer);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // False when the print cannot start (a PDF file that cannot be made).
    bool is_open() const { return device_ != nullptr; }
    bool to_file() const;
    QPagedPaintDevice& device() { return *device_; }

    // After the painter has ended: the PDF file takes its name; false when the print did
    // not reach it whole.
    bool commit();
    // A print stopped part-way: the printer's job is dropped, a PDF file is not written.
    void abort();

  private:
    QPrinter& printer_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* device_ = nullptr;
};

}  // namespace kovra::kit
