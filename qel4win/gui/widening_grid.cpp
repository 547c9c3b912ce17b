#include "gui/widening_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace qel {

bool WideningGrid::widen_to(int row, int column) {
    const int needed = width_needed(row, column);
    if (needed <= columnWidth(column)) return false;
    setColumnWidth(column, needed);
    return true;
}

void WideningGrid::widen_to_cells_in_view() {
    if (!widens_in_view() || !model()) return;
    const int rows = model()->rowCount(), columns = model()->columnCount();
    if (rows == 0 || columns == 0) return;
    const QRect view = viewport()->rect();
    const int first_row = std::max(rowAt(view.top()), 0);
    const int first_column = std::max(columnAt(view.left()), 0);
    int last_row = rowAt(view.bottom()), last_column = columnAt(view.right());
    if (last_row < 0) last_row = rows - 1;
    if (last_column < 0) last_column = columns - 1;
    // A column widened pushes the next ones to the right: those measured beyond the view
    // are a few more than needed.
    bool widened = false;
    for (int column = first_column; column <= last_column; ++column)
        for (int row = first_row; row <= last_row; ++row) widened |= widen_to(row, column);
    if (!widened) return;
    // The scroll bars reach the columns as wide as they now are, and at the far right the
    // last column ends at the right edge again.
    updateGeometries();
    const QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum()) {
        horizontalHeader()->setOffsetToLastSection();
        viewport()->update();
    }
}

void WideningGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    widen_to_cells_in_view();
}

void WideningGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    widen_to_cells_in_view();
}

void WideningGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    widen_to_cells_in_view();
}

void WideningGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    // The columns that came into view may have widened and pushed the cell out of it.
    QTableView::scrollTo(index, hint);
}

}  // namespace qel
