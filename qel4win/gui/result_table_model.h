// A result table as Qt's item views show it: the texts of its cells in the user's
// conventions, read-only. The headings of the table are either cells like the others,
// shaded with `heading_background` (Headings::cells), or the sections of the view's
// headers, which stay in view while the cells scroll under them (Headings::sections, for a
// table of one heading row and at most one heading column, whose corner cell no section
// shows). Texts are made for the cells a view asks for, so that a table of many thousands
// of rows is shown at once.
#pragma once

#include <QAbstractTableModel>
#include <QBrush>

#include "tables/result_table.h"

namespace qel {

class ResultTableModel : public QAbstractTableModel {
  public:
    enum class Headings { cells, sections };

    // `table` outlives the model. Throws std::logic_error for Headings::sections with other
    // headings than one row and at most one column.
    ResultTableModel(const ResultTable& table, Headings headings,
                     const QBrush& heading_background = {}, QObject* parent = nullptr);

    Headings headings() const { return headings_; }

    // The text of `row` and `column` of the table, headings included.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // The rows and columns of the table that are header sections rather than items.
    int section_rows() const;
    int section_columns() const;

    const ResultTable& table_;
    Headings headings_;
    QBrush heading_background_;
    NumberConventions conventions_;
};

}  // namespace qel
