// The grid of a long result table, such as a series of several hundred points: its
// heading row and heading column stay in view while the other cells scroll under them.
// Texts are made only for the cells in view, so that a table of many thousands of rows
// opens at once. Read-only, headings shaded like buttons, as ResultGrid.
#pragma once

#include <QTableView>

#include "result_table.h"

namespace qel {

class LongResultGrid : public QTableView {
    Q_OBJECT
  public:
    // `table` has one heading row and at most one heading column, and outlives the grid.
    // Columns are at least `column_width` pixels wide and wider where a text needs it;
    // the grid asks for room to show `visible_rows` rows below its headings.
    LongResultGrid(const ResultTable& table, int column_width, int visible_rows,
                   QWidget* parent = nullptr);

    // The text shown in `row` and `column` of the table, headings included.
    QString text(int row, int column) const;

    QSize sizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const ResultTable& table_;
    int visible_rows_;
    QString corner_;
};

}  // namespace qel
