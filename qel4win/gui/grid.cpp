/*
 * Formats numbers in the system locale and implements StringGrid, a read-only table with shaded
 * heading rows and columns. The three number functions pass the text of fixed_text or general_text
 * through localise with the locale's decimal point and, for number() only, its group separator.
 * The constructor gives every cell an item, so set() and text() find one anywhere in range.
 */
#include "grid.h"

#include <algorithm>

#include <QHeaderView>
#include <QLocale>

#include "number_format.h"

namespace qel {

namespace {

QString localised(const std::string& text, bool grouped) {
    const QLocale locale = QLocale::system();
    return QString::fromStdString(localise(text, locale.decimalPoint().toStdString(),
                                           grouped ? locale.groupSeparator().toStdString() : ""));
}

}  // namespace

QString fixed(long double v, int precision, int decimals) {
    return localised(fixed_text(v, precision, decimals), false);
}

QString number(long double v, int precision, int decimals) {
    return localised(fixed_text(v, precision, decimals), true);
}

QString general(long double v, int precision, int min_exponent_digits) {
    return localised(general_text(v, precision, min_exponent_digits), false);
}

StringGrid::StringGrid(int rows, int columns, int fixed_rows, int fixed_columns, int column_width,
                       QWidget* parent)
    : QTableWidget(rows, columns, parent), fixed_rows_(fixed_rows), fixed_columns_(fixed_columns) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(column_width);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) set(r, c, QString());
}

void StringGrid::set(int row, int column, const QString& text) {
    auto* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        // A cell in a heading row or column takes the palette's button brush: with fixed_rows 1
        // and fixed_columns 1, cells (0, 3) and (2, 0) are shaded and (1, 1) is not.
        if (row < fixed_rows_ || column < fixed_columns_) cell->setBackground(palette().button());
        setItem(row, column, cell);
    }
    cell->setText(text);
}

QString StringGrid::text(int row, int column) const {
    const auto* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void StringGrid::set_row_height(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void StringGrid::fit_to_contents() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every text shows whole: a column is widened to its longest text.
    int width = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c) {
        // A column never shrinks: it takes the larger of its width and the width its widest text
        // needs.
        setColumnWidth(c, std::max(columnWidth(c), sizeHintForColumn(c)));
        width += columnWidth(c);
    }
    int height = 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r) height += rowHeight(r);
    // The size is fixed at this moment: texts set later do not resize the grid, so it is called
    // again after they change.
    setFixedSize(width, height);
}

}  // namespace qel
