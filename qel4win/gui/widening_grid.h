// A grid whose columns widen to the texts of their cells as those come into view, so that
// a grid of millions of cells measures only the cells a user sees: the base of the
// editors' grids and of the result grids that scroll.
#pragma once

#include <QTableView>

namespace qel {

class WideningGrid : public QTableView {
  protected:
    explicit WideningGrid(QWidget* parent = nullptr) : QTableView(parent) {}

    // The width that the text of a cell needs.
    virtual int width_needed(int row, int column) const = 0;
    // Whether the columns widen as their cells come into view.
    virtual bool widens_in_view() const { return true; }
    // Widens the column of a cell to its text; false when it was wide enough already.
    bool widen_to(int row, int column);
    // Widens each column in view to the texts of its cells in view.
    void widen_to_cells_in_view();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

}  // namespace qel
