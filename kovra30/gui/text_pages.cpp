/*
 * Lays lines of text out on pages and prints them. The constructor does the layout in three steps.
 * It prints each line (tabs expanded, trailing blanks dropped) and measures it. It gives every run
 * of lines wider than the page one shared shrink factor. It then fills pages with lines by their
 * scaled heights. paint_page draws one page from that stored layout. print_text opens a print
 * target, lays the text out while stepping the progress dialog once per line, paints the chosen
 * pages, and commits the target only after every page has painted.
 */
#include "text_pages.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "gui/kit/print_target.h"
#include "gui/kit/progress_dialog.h"

namespace kovra {

namespace {

// A blank at the end of a line, which printing leaves out. A no-break space was typed to
// stay: it is kept.
bool trailing_blank(QChar c) {
    return c.isSpace() && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}

// A line as it prints: tabs expanded, without trailing blanks.
QString printed(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        // Padding reaches the next multiple of kTabColumns counted in the output so far: after "a"
        // (size 1) a tab adds 7 spaces, and after "12345678" (size 8) it adds a full 8.
        if (c == QLatin1Char('\t'))
            out += QString(kTabColumns - out.size() % kTabColumns, QLatin1Char(' '));
        else
            out += c;
    }
    // Trimming runs after expansion, so the padding of a trailing tab is dropped as well.
    qsizetype end = out.size();
    while (end > 0 && trailing_blank(out.at(end - 1))) --end;
    out.truncate(end);
    return out;
}

}  // namespace

TextPages::TextPages(const QStringList& lines, const QFont& font, const QPaintDevice& device,
                     const QSizeF& area, const std::function<bool()>& step)
    : font_(font), area_(area) {
    const QFontMetricsF metrics(font_, &device);
    line_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    // Two lines at the foot of each page for its number.
    body_ = std::max(line_, area_.height() - 2 * line_);
    const qreal width = area_.width();

    lines_.reserve(lines.size());
    widths_.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        lines_.push_back(printed(line));
        // An empty line measures 0, so it can never start or join a wide run.
        widths_.push_back(lines_.back().isEmpty() ? 0 : metrics.horizontalAdvance(lines_.back()));
        // A false step stops reading, so lines_ and widths_ hold only the lines read so far; the
        // layout below covers just those.
        if (step && !step()) break;
    }

    // Each run of lines too wide for the page is set at the size of its widest line.
    const std::size_t n = widths_.size();
    scales_.assign(n, 1.0);
    for (std::size_t i = 0; i < n;) {
        if (widths_[i] <= width) {
            ++i;
            continue;
        }
        std::size_t end = i;
        qreal widest = 0;
        // Example: with width 1000 and a run measuring 1500 and 1200, both lines get 1000/1500 ≈
        // 0.667. widest always exceeds width, so the division is by more than zero.
        for (; end < n && widths_[end] > width; ++end) widest = std::max(widest, widths_[end]);
        std::fill(scales_.begin() + static_cast<std::ptrdiff_t>(i),
                  scales_.begin() + static_cast<std::ptrdiff_t>(end), width / widest);
        i = end;
    }

    Page page;
    qreal used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const qreal height = line_ * scales_[i];
        // The count check puts a line on the current page even when it alone exceeds the body, so
        // no line is ever lost. Shrunken lines take less height, so more of them fit on a page.
        if (page.count > 0 && used + height > body_) {
            pages_.push_back(page);
            page = {static_cast<qsizetype>(i), 0};
            used = 0;
        }
        used += height;
        ++page.count;
    }
    // The open page is always pushed; with no lines this gives one page of count 0.
    pages_.push_back(page);
}

void TextPages::paint_page(QPainter& painter, int page) const {
    const Page& p = pages_.at(static_cast<std::size_t>(page));
    painter.save();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    qreal top = 0;
    for (qsizetype line = p.first; line < p.first + p.count; ++line) {
        const QString& text = lines_.at(line);
        const qreal scale = line_scale(line);
        if (!text.isEmpty()) {
            painter.save();
            // Translating before scaling keeps each line's top where the previous one ended, and
            // the baseline at ascent_ shrinks with the line; top then advances by the scaled
            // spacing.
            painter.translate(0, top);
            painter.scale(scale, scale);
            painter.drawText(QPointF(0, ascent_), text);
            painter.restore();
        }
        top += line_ * scale;
    }
    // The number is centred in the strip below the body.
    painter.drawText(QRectF(0, body_, area_.width(), area_.height() - body_), Qt::AlignCenter,
                     QString::number(page + 1));
    painter.restore();
}

PrintOutcome print_text(QPrinter& printer, const QStringList& lines, const QFont& font,
                        kit::ProgressDialog& progress) {
    PrintOutcome outcome;
    kit::PrintTarget target(printer);
    if (!target.is_open()) return {PrintOutcome::failed};
    QPagedPaintDevice& device = target.device();

    // A provisional total; it is reset once the pages to paint are known.
    progress.set_steps(2 * lines.size());
    const TextPages pages(lines, font, device, QSizeF(device.width(), device.height()),
                          [&] { return progress.step(); });
    // A false step only cuts the layout short, so cancellation is checked here before anything is
    // painted.
    if (progress.cancelled()) return {PrintOutcome::cancelled};
    outcome.page_count = static_cast<int>(pages.pages().size());

    const std::vector<int> sequence = kit::printed_pages(printer, outcome.page_count);
    if (sequence.empty()) return {PrintOutcome::no_pages, outcome.page_count};
    qint64 painted = 0;
    // Each page costs its line count plus one for its number, matching the step taken after
    // painting it.
    for (int p : sequence) painted += pages.pages()[static_cast<std::size_t>(p)].count + 1;
    progress.set_steps(lines.size() + painted);

    QPainter painter;
    if (!painter.begin(&device)) return {PrintOutcome::failed, outcome.page_count};
    for (std::size_t k = 0; k < sequence.size(); ++k) {
        // Every page but the first needs a new sheet first.
        if (k > 0 && !device.newPage()) {
            painter.end();
            return {PrintOutcome::failed, outcome.page_count};
        }
        pages.paint_page(painter, sequence[k]);
        if (!progress.step(pages.pages()[static_cast<std::size_t>(sequence[k])].count + 1)) {
            // The target is aborted before the painter ends, so a cancelled print is not
            // committed.
            target.abort();
            painter.end();
            return {PrintOutcome::cancelled, outcome.page_count};
        }
    }
    if (!painter.end() || !target.commit()) return {PrintOutcome::failed, outcome.page_count};
    return outcome;
}

}  // namespace kovra
