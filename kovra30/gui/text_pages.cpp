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

// The lines above a wide line that go with it to a new page as its heading.
constexpr qsizetype kMostHeadingLines = 3;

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
        if (c == QLatin1Char('\t'))
            out += QString(kTabColumns - out.size() % kTabColumns, QLatin1Char(' '));
        else
            out += c;
    }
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
    auto scale_of = [&](qsizetype first, qsizetype count) {
        qreal widest = 0;
        for (qsizetype i = first; i < first + count; ++i)
            widest = std::max(widest, widths_[static_cast<std::size_t>(i)]);
        return widest > width ? width / widest : 1.0;
    };

    lines_.reserve(lines.size());
    widths_.reserve(static_cast<std::size_t>(lines.size()));
    Page page;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines_.push_back(printed(lines[i]));
        const qreal w = lines_.back().isEmpty() ? 0 : metrics.horizontalAdvance(lines_.back());
        widths_.push_back(w);
        const qreal scale = w > width ? width / w : 1.0;
        if (page.count > 0 && scale < page.scale) {
            // A few lines right above go with the wide line as its heading, but not the
            // empty lines before them.
            qsizetype heading = std::min(kMostHeadingLines, page.count);
            while (heading > 0 && lines_[i - heading].isEmpty()) --heading;
            // A page that is all heading shrinks with the wide line instead.
            if (heading < page.count) {
                page.count -= heading;
                page.scale = scale_of(page.first, page.count);
                pages_.push_back(page);
                page = {i - heading, heading, scale_of(i - heading, heading)};
            }
        } else if (page.count > 0 &&
                   (page.count + 1) * line_ * std::min(page.scale, scale) > body_) {
            pages_.push_back(page);
            page = {i, 0, 1.0};
        }
        page.scale = std::min(page.scale, scale);
        ++page.count;
        if (step && !step()) break;
    }
    pages_.push_back(page);
}

void TextPages::paint_page(QPainter& painter, int page) const {
    const Page& p = pages_.at(static_cast<std::size_t>(page));
    painter.save();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.save();
    painter.scale(p.scale, p.scale);
    for (qsizetype k = 0; k < p.count; ++k) {
        const QString& text = lines_.at(p.first + k);
        if (!text.isEmpty()) painter.drawText(QPointF(0, k * line_ + ascent_), text);
    }
    painter.restore();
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

    progress.set_steps(2 * lines.size());
    const TextPages pages(lines, font, device, QSizeF(device.width(), device.height()),
                          [&] { return progress.step(); });
    if (progress.cancelled()) return {PrintOutcome::cancelled};
    outcome.page_count = static_cast<int>(pages.pages().size());

    const std::vector<int> sequence = kit::printed_pages(printer, outcome.page_count);
    if (sequence.empty()) return {PrintOutcome::no_pages, outcome.page_count};
    qint64 painted = 0;
    for (int p : sequence) painted += pages.pages()[static_cast<std::size_t>(p)].count + 1;
    progress.set_steps(lines.size() + painted);

    QPainter painter;
    if (!painter.begin(&device)) return {PrintOutcome::failed, outcome.page_count};
    for (std::size_t k = 0; k < sequence.size(); ++k) {
        if (k > 0 && !device.newPage()) {
            painter.end();
            return {PrintOutcome::failed, outcome.page_count};
        }
        pages.paint_page(painter, sequence[k]);
        if (!progress.step(pages.pages()[static_cast<std::size_t>(sequence[k])].count + 1)) {
            target.abort();
            painter.end();
            return {PrintOutcome::cancelled, outcome.page_count};
        }
    }
    if (!painter.end() || !target.commit()) return {PrintOutcome::failed, outcome.page_count};
    return outcome;
}

}  // namespace kovra
