#include "gui/printing.h"

#include <QFile>
#include <QIODevice>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "dataset/file_replacement.h"
#include "dataset/messages.h"
#include "gui/run_progress_dialog.h"
#include "gui/text_pages.h"

namespace qel {

namespace {

// The progress of a print, in these steps: laying the document out takes the first part,
// painting its pages the rest.
constexpr std::int64_t kPrintSteps = 1000;
// How much of a PDF file's end is read to find its end-of-file marker.
constexpr std::size_t kEndBytes = 1024;
// A PDF file is written in pieces of this size.
constexpr std::size_t kWrittenPieceBytes = 64u * 1024u;

// A part of a run, told as the steps from `from` to `to` of the whole run's kPrintSteps.
class PartOfRun : public RunProgress {
  public:
    PartOfRun(RunProgress* whole, std::int64_t from, std::int64_t to)
        : whole_(whole), from_(from), to_(to) {}

    bool go_on(std::int64_t done, std::int64_t total) override {
        if (!whole_) return true;
        const long double share =
            total > 0 ? static_cast<long double>(done) / static_cast<long double>(total) : 0;
        return whole_->go_on(from_ + static_cast<std::int64_t>(share * (to_ - from_)), kPrintSteps);
    }

  private:
    RunProgress* whole_;
    std::int64_t from_, to_;
};

// A document laid out on the device it prints on.
class Document {
  public:
    virtual ~Document() = default;
    virtual int page_count() const = 0;
    // The work of painting page `page`, in steps of the same kind for every page.
    virtual std::int64_t work(int page) const = 0;
    // Paints page `page` into the printable area, which starts at the painter's origin.
    virtual void paint(QPainter& painter, int page, RunProgress* progress) const = 0;
};

class TextDocument : public Document {
  public:
    TextDocument(const QString& text, const QFont& font, const QPaintDevice& device,
                 const QSizeF& page, RunProgress* progress)
        : pages_(lay_out(text, font, device, page, progress)) {}

    int page_count() const override { return pages_.page_count(); }
    std::int64_t work(int page) const override { return pages_.lines_on_page(page) + 1; }
    void paint(QPainter& painter, int page, RunProgress* progress) const override {
        pages_.paint_page(painter, page);
        ProgressSteps(progress, 1).step();
    }

  private:
    static TextPages lay_out(const QString& text, const QFont& font, const QPaintDevice& device,
                             const QSizeF& page, RunProgress* progress) {
        ProgressSteps steps(progress, text.count(QLatin1Char('\n')) + 1, 64);
        return TextPages(text, font, &device, page, &steps);
    }

    TextPages pages_;
};

class PictureDocument : public Document {
  public:
    PictureDocument(const PicturePaint& paint, const QSizeF& page) : paint_(paint), page_(page) {}

    int page_count() const override { return 1; }
    std::int64_t work(int) const override { return 1; }
    void paint(QPainter& painter, int, RunProgress* progress) const override {
        paint_(painter, QRectF(QPointF(0, 0), page_), progress);
    }

  private:
    const PicturePaint& paint_;
    QSizeF page_;
};

// The pages to print, from 0, in the order they print: those of the range chosen, the
// first or the last page first, and each copy whole (collated) or each page as often as
// there are copies, when the copies are made here.
std::vector<int> pages_to_print(const QPrinter& printer, int page_count, bool copies_made_here) {
    const QPageRanges ranges = printer.pageRanges();
    const bool some = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    std::vector<int> order;
    for (int page = 1; page <= page_count; ++page)
        if (!some || ranges.contains(page)) order.push_back(page - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(order.begin(), order.end());
    const int copies = copies_made_here ? std::max(1, printer.copyCount()) : 1;
    std::vector<int> sequence;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.insert(sequence.end(), order.begin(), order.end());
    } else {
        for (int page : order) sequence.insert(sequence.end(), std::size_t(copies), page);
    }
    return sequence;
}

// The pages chosen hold none of the document's `page_count`.
QString no_pages_text(const QPrinter& printer, int page_count) {
    const QPageRanges ranges = printer.pageRanges();
    const bool one = ranges.toRangeList().size() == 1 && ranges.firstPage() == ranges.lastPage();
    return QObject::tr("%1 %2 cannot be printed: the document has %3.")
        .arg(one ? QObject::tr("Page") : QObject::tr("Pages"), ranges.toString(),
             page_count == 1 ? QObject::tr("1 page") : QObject::tr("%1 pages").arg(page_count));
}

// A reason as a sentence of its own.
QString sentence(const std::string& reason) {
    QString text = QString::fromStdString(reason);
    if (text.isEmpty()) return text;
    text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text;
}

// Whether `end`, the end of a file, ends as a PDF file does: with its end-of-file marker
// and at most some blanks and line ends after it.
bool ends_as_pdf(const std::string& end) {
    static constexpr std::string_view kMarker = "%%EOF";
    const std::size_t last = end.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || last + 1 < kMarker.size()) return false;
    return std::string_view(end).substr(last + 1 - kMarker.size(), kMarker.size()) == kMarker;
}

// The new file of a FileReplacement as a device that Qt writes to, in pieces of some
// kilobytes. A write that fails is kept by the replacement with its reason; the writes
// after it fail too.
class ReplacementDevice : public QIODevice {
  public:
    explicit ReplacementDevice(FileReplacement& file) : file_(file) { open(QIODevice::WriteOnly); }

    // Writes what waits; false when the file has failed.
    bool send() {
        file_.write(pending_);
        pending_.clear();
        return file_.ok();
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!file_.ok()) return -1;
        pending_.append(data, static_cast<std::size_t>(size));
        if (pending_.size() >= kWrittenPieceBytes && !send()) return -1;
        return size;
    }

  private:
    FileReplacement& file_;
    std::string pending_;
};

// Where a print goes: the printer, or a PDF file written through a FileReplacement.
class PrintTarget {
  public:
    explicit PrintTarget(QPrinter& printer) : printer_(printer) {
        if (printer.outputFormat() != QPrinter::PdfFormat) return;
        file_.emplace(QFile::encodeName(printer.outputFileName()).toStdString());
        if (!file_->ok()) return;
        out_.emplace(*file_);
        pdf_.emplace(&*out_);
        pdf_->setResolution(printer.resolution());
        pdf_->setPageLayout(printer.pageLayout());
        pdf_->setTitle(printer.docName());
        pdf_->setCreator(printer.creator());
        pdf_->setPdfVersion(printer.pdfVersion());
    }

    // Empty while the print may go on; else why the file cannot be written.
    std::string failure() const {
        if (!failure_.empty()) return failure_;
        return file_ ? file_->failure() : std::string();
    }
    // The print goes to a file, written here.
    bool to_file() const { return file_.has_value(); }
    // The copies are made here: the file has them all, and a printer makes none itself
    // where it cannot.
    bool copies_made_here() const { return to_file() || !printer_.supportsMultipleCopies(); }
    QPagedPaintDevice& device() {
        if (pdf_) return *pdf_;
        return printer_;
    }
    QSizeF page() const {
        return pdf_ ? QSizeF(pdf_->width(), pdf_->height())
                    : printer_.pageRect(QPrinter::DevicePixel).size();
    }

    // Gives the print up: nothing goes to the printer, and an earlier file stays as it was.
    void abandon(QPainter& painter) {
        if (!file_) printer_.abort();
        if (painter.isActive()) painter.end();
        if (file_) file_->fail("the print was cancelled");
    }

    // After the painter ended: a file is checked and put in place; false when it is not,
    // and failure() says why.
    bool finish() {
        if (!file_) return true;
        if (!out_->send()) {
            failure_ = "the file was not written whole: " + file_->failure();
            return false;
        }
        if (!ends_as_pdf(file_->last_bytes(kEndBytes))) {
            failure_ = "the file was not written whole: it lacks the end of a PDF file";
            file_->fail(failure_);
            return false;
        }
        return file_->commit();
    }

  private:
    QPrinter& printer_;
    std::optional<FileReplacement> file_;
    std::optional<ReplacementDevice> out_;
    std::optional<QPdfWriter> pdf_;
    std::string failure_;
};

using LayOut =
    std::function<std::unique_ptr<Document>(const QPaintDevice&, const QSizeF& page, RunProgress*)>;

// Prints the document that `lay_out` lays out, taking the first `layout_steps` of the
// print's steps.
Outcome print_document(QPrinter& printer, const LayOut& lay_out, std::int64_t layout_steps,
                       RunProgressDialog* progress) {
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    const QString where = pdf ? printer.outputFileName() : printer.printerName();
    const auto cannot = [&where](const QString& why) {
        return Outcome{false, {{Notice::Kind::error, kCannotPrintTo + where, 0, why}}, false};
    };
    PrintTarget target(printer);
    if (!target.failure().empty()) return cannot(sentence(target.failure()));
    QPainter painter;
    try {
        PartOfRun laying(progress, 0, layout_steps);
        const std::unique_ptr<Document> document = lay_out(target.device(), target.page(), &laying);
        const std::vector<int> pages =
            pages_to_print(printer, document->page_count(), target.copies_made_here());
        if (pages.empty()) {
            target.abandon(painter);
            const QString none = no_pages_text(printer, document->page_count());
            return {false, {{Notice::Kind::information, none, 0, {}}}, false};
        }
        std::int64_t work = 0;
        for (int page : pages) work += document->work(page);
        if (!painter.begin(&target.device())) {
            target.abandon(painter);
            return cannot({});
        }
        std::int64_t done = 0;
        const auto step_at = [&](std::int64_t part) {
            return layout_steps +
                   (kPrintSteps - layout_steps) * part / std::max<std::int64_t>(1, work);
        };
        for (std::size_t k = 0; k < pages.size(); ++k) {
            if (k > 0 && !target.device().newPage()) {
                target.abandon(painter);
                return cannot({});
            }
            const std::int64_t page_work = document->work(pages[k]);
            PartOfRun painting(progress, step_at(done), step_at(done + page_work));
            document->paint(painter, pages[k], &painting);
            done += page_work;
        }
    } catch (const RunCancelled&) {
        target.abandon(painter);
        return cancelled_outcome();
    }
    painter.end();
    // A Cancel given while the pages were written out: a printer has the job by then, a
    // file is not put in place.
    if (progress && progress->cancelled() && target.to_file()) {
        target.abandon(painter);
        return cancelled_outcome();
    }
    if (!target.finish()) return cannot(sentence(target.failure()));
    return {};
}

}  // namespace

Outcome print_text(QPrinter& printer, const QString& text, const QFont& font,
                   RunProgressDialog* progress) {
    return print_document(
        printer,
        [&](const QPaintDevice& device, const QSizeF& page, RunProgress* laying) {
            return std::make_unique<TextDocument>(text, font, device, page, laying);
        },
        kPrintSteps / 2, progress);
}

Outcome print_picture(QPrinter& printer, const PicturePaint& paint, RunProgressDialog* progress) {
    return print_document(
        printer,
        [&](const QPaintDevice&, const QSizeF& page, RunProgress*) {
            return std::make_unique<PictureDocument>(paint, page);
        },
        0, progress);
}

}  // namespace qel
