// The grid that shows a result table: read-only, headings shaded like buttons, every text
// whole. The grid takes the size of its cells; a page that is smaller scrolls.
#pragma once

#include <QTableWidget>

#include "result_table.h"

namespace qel {

class ResultGrid : public QTableWidget {
    Q_OBJECT
  public:
    // Columns are at least `column_width` pixels wide and wider where a text needs it;
    // a `row_height` of 0 keeps the style's row height.
    explicit ResultGrid(const ResultTable& table, int column_width, int row_height = 0,
                        QWidget* parent = nullptr);

    QString text(int row, int column) const;

    QSize sizeHint() const override { return content_size_; }
    QSize minimumSizeHint() const override { return content_size_; }

  private:
    QSize content_size_;
};

}  // namespace qel
