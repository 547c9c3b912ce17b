/*
 * Presents a ResultTable to Qt views as a read-only table of display texts. The texts are
 * formatted with the user's number conventions, read once at construction. In cells mode every
 * table row and column is a model cell, and heading cells get the given background. In sections
 * mode the table's heading row, and its heading column if any, leave the cells and are served as
 * header sections. Model indices are then shifted by section_rows() and section_columns().
 */
#include "gui/result_table_model.h"

#include <stdexcept>

#include "session/number_text.h"

namespace qel {

ResultTableModel::ResultTableModel(const ResultTable& table, Headings headings,
                                   const QBrush& heading_background, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      headings_(headings),
      heading_background_(heading_background),
      conventions_(user_number_conventions()) {
    // Sections mode can show exactly one heading row and at most one heading column. Any other
    // shape fails at construction.
    if (headings == Headings::sections &&
        (table.heading_rows() != 1 || table.heading_columns() > 1))
        throw std::logic_error("table \"" + table.name() + "\" has other headings than a grid of " +
                               "one heading row and column can show");
}

int ResultTableModel::section_rows() const {
    return headings_ == Headings::sections ? table_.heading_rows() : 0;
}

int ResultTableModel::section_columns() const {
    return headings_ == Headings::sections ? table_.heading_columns() : 0;
}

QString ResultTableModel::text(int row, int column) const {
    return QString::fromStdString(table_.cell(row, column).text(conventions_));
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.rows() - section_rows();
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columns() - section_columns();
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Example: in sections mode with one heading row and one heading column, model cell (0, 0)
    // reads table cell (1, 1).
    const int row = index.row() + section_rows();
    const int column = index.column() + section_columns();
    if (role == Qt::DisplayRole) return text(row, column);
    if (role == Qt::BackgroundRole && headings_ == Headings::cells &&
        table_.is_heading(row, column))
        return heading_background_;
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (headings_ == Headings::cells)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return text(0, section + section_columns());
    // Row headers come from the table's first column. With no heading column they are empty.
    return section_columns() ? text(section + section_rows(), 0) : QString();
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex&) const {
    return Qt::ItemIsEnabled;
}

}  // namespace qel
