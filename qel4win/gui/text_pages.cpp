#include "gui/text_pages.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace qel {

namespace {

constexpr int kParagraph = Qt::TextWordWrap;
constexpr int kCell = Qt::AlignLeft | Qt::AlignTop;

// The runs of lines split by tab characters, each a table: its first and end line.
struct TableRun {
    qsizetype first = 0, end = 0;
    std::vector<qreal> widths;  // of its columns

    qreal width(qreal gap) const {
        qreal w = 0;
        for (qreal c : widths) w += c + gap;
        return w;
    }
};

}  // namespace

TextPages::TextPages(const QString& text, const QFont& font, const QPaintDevice* device,
                     const QSizeF& page, ProgressSteps* steps)
    : font_(font), page_(page) {
    const QStringList lines = text.split('\n');
    const QFontMetricsF metrics(font_, device);
    const qreal line = metrics.lineSpacing();
    // Between two columns: the room of two average characters.
    const qreal gap = 2 * metrics.averageCharWidth();
    footer_ = 2 * line;

    // The tables and the widths of their columns; the widest sets the scale.
    std::vector<TableRun> tables;
    qreal widest = 0;
    for (qsizetype i = 0; i < lines.size();) {
        if (!lines[i].contains('\t')) {
            ++i;
            continue;
        }
        TableRun run;
        run.first = i;
        for (; i < lines.size() && lines[i].contains('\t'); ++i) {
            const QStringList fields = lines[i].split('\t');
            if (run.widths.size() < static_cast<std::size_t>(fields.size()))
                run.widths.resize(static_cast<std::size_t>(fields.size()), 0);
            for (qsizetype c = 0; c < fields.size(); ++c)
                run.widths[static_cast<std::size_t>(c)] = std::max(
                    run.widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(fields[c]));
            if (steps) steps->step();
        }
        run.end = i;
        widest = std::max(widest, run.width(gap) - gap);
        tables.push_back(std::move(run));
    }
    if (widest > page_.width() && widest > 0) scale_ = page_.width() / widest;

    // The pieces, page by page, in the units of the text before it is scaled.
    const qreal width = page_.width() / scale_;
    const qreal height = std::max(line, page_.height() / scale_ - footer_);
    qreal y = 0;
    int page_now = 0;
    first_piece_of_page_.push_back(0);
    lines_on_page_.push_back(0);
    // Room for `h` on this page, or on a new one.
    const auto room = [&](qreal h) {
        if (y > 0 && y + h > height) {
            ++page_now;
            y = 0;
            first_piece_of_page_.push_back(pieces_.size());
            lines_on_page_.push_back(0);
        }
    };
    auto table = tables.begin();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (table != tables.end() && i >= table->first && i < table->end) {
            room(line);
            const QStringList fields = lines[i].split('\t');
            qreal x = 0;
            for (qsizetype c = 0; c < fields.size(); ++c) {
                const qreal w = table->widths[static_cast<std::size_t>(c)];
                if (!fields[c].isEmpty())
                    pieces_.push_back({page_now, QRectF(x, y, w, line), fields[c], false});
                x += w + gap;
            }
            y += line;
            if (i + 1 == table->end) ++table;
        } else {
            const QString& text_line = lines[i];
            const qreal h =
                text_line.isEmpty()
                    ? line
                    : std::max(line,
                               metrics.boundingRect(QRectF(0, 0, width, 1e9), kParagraph, text_line)
                                   .height());
            room(h);
            if (!text_line.isEmpty())
                pieces_.push_back({page_now, QRectF(0, y, width, h), text_line, true});
            y += h;
            if (steps) steps->step();
        }
        ++lines_on_page_.back();
    }
}

void TextPages::paint_page(QPainter& painter, int page) const {
    const std::size_t first = first_piece_of_page_.at(static_cast<std::size_t>(page));
    const std::size_t end = static_cast<std::size_t>(page) + 1 < first_piece_of_page_.size()
                                ? first_piece_of_page_[static_cast<std::size_t>(page) + 1]
                                : pieces_.size();
    painter.save();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.scale(scale_, scale_);
    for (std::size_t p = first; p < end; ++p) {
        const Piece& piece = pieces_[p];
        painter.drawText(piece.box, piece.paragraph ? kParagraph : kCell, piece.text);
    }
    const QSizeF area = page_ / scale_;
    painter.drawText(QRectF(0, area.height() - footer_, area.width(), footer_), Qt::AlignCenter,
                     QString::number(page + 1));
    painter.restore();
}

}  // namespace qel
