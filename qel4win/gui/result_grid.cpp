#include "result_grid.h"

#include <algorithm>

#include <QHeaderView>

#include "number_text.h"

namespace qel {

ResultGrid::ResultGrid(const ResultTable& table, int column_width, int row_height, QWidget* parent)
    : QTableWidget(table.rows(), table.columns(), parent) {
    setObjectName(QString::fromStdString(table.name()));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            auto* cell = new QTableWidgetItem(cell_text(table.cell(r, c)));
            cell->setFlags(Qt::ItemIsEnabled);
            if (table.is_heading(r, c)) cell->setBackground(palette().button());
            setItem(r, c, cell);
        }
    }
    if (row_height > 0) verticalHeader()->setDefaultSectionSize(row_height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    int width = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c) {
        setColumnWidth(c, std::max(column_width, sizeHintForColumn(c) + 8));
        width += columnWidth(c);
    }
    int height = 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r) {
        setRowHeight(r, std::max(rowHeight(r), sizeHintForRow(r)));
        height += rowHeight(r);
    }
    content_size_ = QSize(width, height);
    setFixedSize(content_size_);
}

QString ResultGrid::text(int row, int column) const {
    const auto* cell = item(row, column);
    return cell ? cell->text() : QString();
}

}  // namespace qel
