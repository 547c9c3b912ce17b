// String grids of the result windows and the number texts they show.
//
// A grid is a read-only table whose first rows and columns may be "fixed" (headings,
// shaded like buttons); cell (row, column) is addressed as the window's layout names it,
// headings included. Numbers use the user's decimal separator.
#pragma once

#include <QString>
#include <QTableWidget>

namespace qel {

QString fixed(long double v, int precision, int decimals);
QString number(long double v, int precision, int decimals);  // with thousands separators
QString general(long double v, int precision, int min_exponent_digits);

class StringGrid : public QTableWidget {
    Q_OBJECT
  public:
    StringGrid(int rows, int columns, int fixed_rows, int fixed_columns, int column_width,
               QWidget* parent = nullptr);

    void set(int row, int column, const QString& text);
    QString text(int row, int column) const;
    // Fixes the row height, e.g. for small grids that show all their rows.
    void set_row_height(int height);
    // Shrinks the grid's size to its cells.
    void fit_to_contents();

  private:
    int fixed_rows_;
    int fixed_columns_;
};

}  // namespace qel
