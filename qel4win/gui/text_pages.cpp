/*
 * Lays a text out for printing in the constructor and then paints one page at a time. The
 * constructor first records each line as an offset into text_. It then groups each run of lines
 * containing a tab into a table and measures that table's column widths. From the widest table it
 * picks a scale, and finally it gives every line a page, a top and a height. paint_page scales the
 * painter and has for_each_piece turn that page's lines into wrapped paragraphs and placed cells.
 */
#include "gui/text_pages.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringView>
#include <algorithm>

namespace qel {

namespace {

constexpr int kParagraph = Qt::TextWordWrap;
constexpr int kCell = Qt::AlignLeft | Qt::AlignTop;

// Calls `field` with each field of a line split by tab characters, and its column.
template <class F>
void for_each_field(QStringView line, F&& field) {
    qsizetype column = 0;
    // A line without a tab is one field in column 0, and a trailing tab yields an empty last
    // field: "a\tb\t" gives "a", "b" and "" in columns 0 to 2.
    for (QStringView rest = line;; ++column) {
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        field(column, tab < 0 ? rest : rest.first(tab));
        if (tab < 0) return;
        rest = rest.sliced(tab + 1);
    }
}

}  // namespace

TextPages::TextPages(const QString& text, const QFont& font, const QPaintDevice* device,
                     const QSizeF& page, ProgressSteps* steps)
    : font_(font), page_(page), text_(text) {
    // A text ending in a newline gets a last empty line, and an empty text is one empty line, so
    // there is always at least one line and one page.
    for (qsizetype start = 0;;) {
        const qsizetype end = text_.indexOf(QLatin1Char('\n'), start);
        lines_.push_back({start, (end < 0 ? text_.size() : end) - start});
        if (end < 0) break;
        start = end + 1;
    }
    const auto line_text = [this](const Line& l) {
        return QStringView(text_).sliced(l.start, l.length);
    };
    const QFontMetricsF metrics(font_, device);
    const qreal line = metrics.lineSpacing();
    // Between two columns: the room of two average characters.
    gap_ = 2 * metrics.averageCharWidth();
    footer_ = 2 * line;

    // The runs of lines split by tab characters, each a table, and the widths of their
    // columns; the widest table sets the scale.
    qreal widest = 0;
    // The inner loop consumes a whole run of tabbed lines, so i never moves back; tables are
    // numbered in the order they are pushed onto table_columns_.
    for (std::size_t i = 0; i < lines_.size();) {
        if (!line_text(lines_[i]).contains(QLatin1Char('\t'))) {
            ++i;
            continue;
        }
        std::vector<qreal> widths;
        for (; i < lines_.size() && line_text(lines_[i]).contains(QLatin1Char('\t')); ++i) {
            lines_[i].table = static_cast<int>(table_columns_.size());
            for_each_field(line_text(lines_[i]), [&](qsizetype column, QStringView field) {
                const auto c = static_cast<std::size_t>(column);
                // The widths grow when a line has more fields than the earlier lines of its table,
                // so every column index of that table is valid later in for_each_piece.
                if (widths.size() <= c) widths.resize(c + 1, 0);
                widths[c] = std::max(widths[c], metrics.horizontalAdvance(field.toString()));
            });
            // Table lines take their step here and paragraphs theirs in the second pass, so each
            // line takes exactly one.
            if (steps) steps->step();
        }
        qreal width = 0;
        for (qreal w : widths) width += w + gap_;
        // For widths 100 and 50 with a gap of 10, the loop sums 110 + 60 = 170, and dropping the
        // last gap gives 160.
        widest = std::max(widest, width - gap_);
        table_columns_.push_back(std::move(widths));
    }
    // A page 800 wide and a widest table of 1000 give a scale of 0.8.
    if (widest > page_.width() && widest > 0) scale_ = page_.width() / widest;

    // The lines, page by page, in the units of the text before it is scaled.
    width_ = page_.width() / scale_;
    // A page keeps at least one line's height after its footer.
    const qreal height = std::max(line, page_.height() / scale_ - footer_);
    qreal y = 0;
    int page_now = 0;
    first_line_of_page_.push_back(0);
    lines_on_page_.push_back(0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        const QStringView text_line = line_text(l);
        // Table lines and empty lines take one line spacing; a paragraph takes the height of its
        // text wrapped to width_, measured with an unbounded height.
        l.height = l.table >= 0 || text_line.isEmpty()
                       ? line
                       : std::max(line, metrics
                                            .boundingRect(QRectF(0, 0, width_, 1e9), kParagraph,
                                                          text_line.toString())
                                            .height());
        // Room for the line on this page, or on a new one.
        if (y > 0 && y + l.height > height) {
            // The y > 0 test puts a line taller than the page alone on its own page instead of
            // opening empty pages before it.
            ++page_now;
            y = 0;
            first_line_of_page_.push_back(i);
            lines_on_page_.push_back(0);
        }
        l.page = page_now;
        l.top = y;
        y += l.height;
        ++lines_on_page_.back();
        if (l.table < 0 && steps) steps->step();
    }
}

void TextPages::for_each_piece(std::size_t first, std::size_t end,
                               const std::function<void(const Piece&)>& piece) const {
    for (std::size_t i = first; i < end; ++i) {
        const Line& l = lines_[i];
        const QStringView text_line = QStringView(text_).sliced(l.start, l.length);
        // An empty paragraph line gives no piece but keeps its height.
        if (l.table < 0) {
            if (!text_line.isEmpty())
                piece({l.page, QRectF(0, l.top, width_, l.height), text_line.toString(), true});
            continue;
        }
        const std::vector<qreal>& widths = table_columns_[static_cast<std::size_t>(l.table)];
        qreal x = 0;
        for_each_field(text_line, [&](qsizetype column, QStringView field) {
            const qreal w = widths[static_cast<std::size_t>(column)];
            if (!field.isEmpty())
                piece({l.page, QRectF(x, l.top, w, l.height), field.toString(), false});
            // x advances past empty fields too, so the cells of a table stay in their columns.
            x += w + gap_;
        });
    }
}

void TextPages::paint_page(QPainter& painter, int page) const {
    // A page outside page_count() throws std::out_of_range from at().
    const std::size_t first = first_line_of_page_.at(static_cast<std::size_t>(page));
    // A page ends where the next one starts, and the last page ends at the end of the text.
    const std::size_t end = static_cast<std::size_t>(page) + 1 < first_line_of_page_.size()
                                ? first_line_of_page_[static_cast<std::size_t>(page) + 1]
                                : lines_.size();
    painter.save();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // The pieces are in unscaled units, so scaling the painter fits the widest table to the page.
    painter.scale(scale_, scale_);
    for_each_piece(first, end, [&painter](const Piece& piece) {
        painter.drawText(piece.box, piece.paragraph ? kParagraph : kCell, piece.text);
    });
    // The printable area in unscaled units, with the page number centred in the footer at its
    // bottom, counted from 1.
    const QSizeF area = page_ / scale_;
    painter.drawText(QRectF(0, area.height() - footer_, area.width(), footer_), Qt::AlignCenter,
                     QString::number(page + 1));
    painter.restore();
}

}  // namespace qel
