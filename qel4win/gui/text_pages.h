// A window's text copy on paper.
//
// Every run of lines split by tab characters is a table whose columns line up, each
// column as wide as its widest entry and the next one a little to its right; every other
// line is a paragraph of its own, wrapped to the width of the page. When a table is wider
// than the page, the whole text is set smaller, until it fits. Each page is numbered at
// its foot.
//
// The pages are laid out once, line by line, and painted one by one, so that a text of
// tens of thousands of lines (the table of a long transition) prints in seconds, with its
// progress told and a way to stop it. The layout keeps where each line goes, not each
// cell: the cells of a line are placed as its page is painted, so that a text of millions
// of cells (the Full Results of the largest data set) takes little more than the text.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "analyses/run_progress.h"

class QPaintDevice;
class QPainter;

namespace qel {

class TextPages {
  public:
    // Lays `text` out with `font` as measured on `device`, on pages whose printable area is
    // `page` (in the device's pixels). Takes one of `steps` for each line of the text, when
    // given; a run told to stop ends with RunCancelled.
    TextPages(const QString& text, const QFont& font, const QPaintDevice* device,
              const QSizeF& page, ProgressSteps* steps = nullptr);

    int page_count() const { return static_cast<int>(lines_on_page_.size()); }
    // How many lines of the text page `page` holds.
    int lines_on_page(int page) const { return lines_on_page_.at(static_cast<std::size_t>(page)); }

    // Paints page `page` (from 0) into the printable area that starts at the painter's
    // origin, with its number at its foot.
    void paint_page(QPainter& painter, int page) const;

  private:
    // One piece of the text where it goes on its page, in the units of the page before
    // the text is scaled to fit.
    struct Piece {
        int page = 0;
        QRectF box;  // from the top left corner of the page's printable area
        QString text;
        bool paragraph = false;  // wrapped in `box`; a table cell otherwise
    };
    // Where a line of the text goes: its page, its top and height there, and the table of
    // tab-separated lines it belongs to (an index of table_columns_), or -1 for a
    // paragraph.
    struct Line {
        qsizetype start = 0, length = 0;  // in text_
        int page = 0;
        qreal top = 0, height = 0;
        int table = -1;
    };
    // Calls `piece` with each piece of the lines from `first` to `end`.
    void for_each_piece(std::size_t first, std::size_t end,
                        const std::function<void(const Piece&)>& piece) const;

    QFont font_;
    QSizeF page_;
    qreal scale_ = 1;   // 1, or less when a table is wider than the page
    qreal footer_ = 0;  // height kept at the foot of each page for its number
    qreal width_ = 0;   // of a paragraph, before the text is scaled
    qreal gap_ = 0;     // between two columns of a table
    QString text_;
    std::vector<Line> lines_;
    std::vector<std::vector<qreal>> table_columns_;  // the widths of each table's columns
    std::vector<std::size_t> first_line_of_page_;
    std::vector<int> lines_on_page_;
};

}  // namespace qel
