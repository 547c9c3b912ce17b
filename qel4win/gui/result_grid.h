// The grid that shows a result table, read-only, in one of two ways:
//
// - whole: every cell at once, headings shaded like buttons, every text whole; the grid
//   takes the size of its cells, and a page that is smaller scrolls;
// - scrolling, for a long table such as a series of several hundred points: its heading
//   row and heading column stay in view while the other cells scroll under them; the
//   button in the corner between them, named "corner", holds the corner's text.
//
// Both show the table through one ResultTableModel.
#pragma once

#include "gui/widening_grid.h"
#include "tables/result_table.h"

namespace qel {

class ResultTableModel;

class ResultGrid : public WideningGrid {
    Q_OBJECT
  public:
    // The whole table. Columns are at least `column_width` pixels wide and wider where a
    // text needs it; a `row_height` of 0 keeps the style's row height.
    ResultGrid(const ResultTable& table, int column_width, int row_height = 0,
               QWidget* parent = nullptr);
    // A scrolling grid of `table`, which has one heading row and at most one heading
    // column. Columns are at least `column_width` pixels wide and wider where a text needs
    // it, widening as their cells come into view; the grid asks for room to show
    // `visible_rows` rows below its headings.
    static ResultGrid* scrolling(const ResultTable& table, int column_width, int visible_rows,
                                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    int width_needed(int row, int column) const override;
    // A scrolling grid: each column in view widens to the texts of its cells in view.
    bool widens_in_view() const override;

  private:
    struct Scrolling {
        int visible_rows;
    };
    // The table stays alive as long as the grid: both belong to a result window.
    ResultGrid(const ResultTable& table, int column_width, Scrolling scrolling, QWidget* parent);
    // The rows whose texts set the width of a column: fewer in a table of many columns.
    void measure_rows_within_budget();

    ResultTableModel* model_;
    int visible_rows_ = 0;  // a scrolling grid
    QSize content_size_;    // a whole grid
};

}  // namespace qel
