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
// progress told and a way to stop it.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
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

    QFont font_;
    QSizeF page_;
    qreal scale_ = 1;   // 1, or less when a table is wider than the page
    qreal footer_ = 0;  // height kept at the foot of each page for its number
    std::vector<Piece> pieces_;
    std::vector<std::size_t> first_piece_of_page_;
    std::vector<int> lines_on_page_;
};

}  // namespace qel
