/*
 * Shows a ResultTable in a QTableView whose heading row becomes the horizontal header and whose
 * heading column, if there is one, becomes the vertical header, so both stay put while the body
 * scrolls. A private model maps view indexes onto table coordinates by adding the heading counts,
 * and it formats a cell's text only when the view asks for it, using number conventions read once
 * at construction. The grid checks the heading layout, fixes the column widths, and paints the
 * corner button itself with the corner cell's text. text() maps table coordinates back onto the
 * model and headers, and sizeHint() asks for room for visible_rows_ rows.
 */
#include "long_result_grid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>
#include <stdexcept>

#include "number_text.h"

namespace qel {

namespace {

// The cells of a result table below its heading row and beside its heading column; the
// headings are the header sections.
class ResultTableModel : public QAbstractTableModel {
  public:
    ResultTableModel(const ResultTable& table, QObject* parent)
        : QAbstractTableModel(parent), table_(table), conventions_(user_number_conventions()) {}

    int rowCount(const QModelIndex& parent) const override {
        // Headings are not model rows: a table of 501 rows with one heading row gives 500. A valid
        // parent gets 0 because the model is flat.
        return parent.isValid() ? 0 : table_.rows() - table_.heading_rows();
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : table_.columns() - table_.heading_columns();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // Model index (0,0) reads table cell (1,1) when there is one heading column, or (1,0) when
        // there is none.
        return text(index.row() + table_.heading_rows(), index.column() + table_.heading_columns());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) return text(0, section + table_.heading_columns());
        // With no heading column the vertical header has no text; the constructor hides it in that
        // case.
        return table_.heading_columns() ? text(section + table_.heading_rows(), 0) : QString();
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    QString text(int row, int column) const {
        return QString::fromStdString(table_.cell(row, column).text(conventions_));
    }

  private:
    // Held by reference, so the table must stay alive as long as the model.
    const ResultTable& table_;
    NumberConventions conventions_;
};

}  // namespace

LongResultGrid::LongResultGrid(const ResultTable& table, int column_width, int visible_rows,
                               QWidget* parent)
    : QTableView(parent), table_(table), visible_rows_(visible_rows) {
    // Only exactly one heading row and at most one heading column fit the two headers; any other
    // layout throws before the view is set up.
    if (table.heading_rows() != 1 || table.heading_columns() > 1)
        throw std::logic_error("table \"" + table.name() + "\" has other headings than a grid of " +
                               "one heading row and column can show");
    auto* model = new ResultTableModel(table, this);
    setModel(model);
    setObjectName(QString::fromStdString(table.name()));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (table.heading_columns() == 0) verticalHeader()->hide();

    // The heading column is as wide as the other columns and shows the corner's text.
    if (table.heading_columns() == 1) {
        corner_ = model->text(0, 0);
        // For example, a column_width of 60 and a corner text 70 pixels wide give a heading column
        // of max(60, hint, 82).
        verticalHeader()->setMinimumWidth(
            std::max({column_width, verticalHeader()->sizeHint().width(),
                      fontMetrics().horizontalAdvance(corner_) + 12}));
        // The corner button is the view's first button child; the filter takes over its painting.
        if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
    }
    for (int c = 0; c < model->columnCount({}); ++c) {
        const int heading = fontMetrics().horizontalAdvance(
            model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        // For example, a minimum of 60, a content hint of 40 and a heading 55 pixels wide give
        // max(60, 48, 67) = 67.
        setColumnWidth(c, std::max({column_width, sizeHintForColumn(c) + 8, heading + 12}));
    }
}

QString LongResultGrid::text(int row, int column) const {
    const int heading_columns = table_.heading_columns();
    // For example, with one heading column text(3, 2) falls through to model index (2, 1).
    if (row == 0 && column < heading_columns) return corner_;
    if (row == 0) return model()->headerData(column - heading_columns, Qt::Horizontal).toString();
    if (column < heading_columns) return model()->headerData(row - 1, Qt::Vertical).toString();
    return model()->index(row - 1, column - heading_columns).data().toString();
}

QSize LongResultGrid::sizeHint() const {
    // Adds the frame on both sides, the vertical scroll bar, the visible vertical header and every
    // column width.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        width += std::max(verticalHeader()->minimumWidth(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < model()->columnCount(); ++c) width += columnWidth(c);
    // A table with fewer body rows than visible_rows_ asks for only the height those rows need.
    const int rows = std::min(visible_rows_, model()->rowCount());
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       rows * verticalHeader()->defaultSectionSize();
    return {width, height};
}

bool LongResultGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    // Only paint events of a button are handled here; everything else goes to the base filter.
    if (!corner || event->type() != QEvent::Paint) return QTableView::eventFilter(watched, event);
    // The corner drawn as a heading with its text.
    QStyleOptionHeader option;
    option.initFrom(horizontalHeader());
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = corner_;
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPainter painter(corner);
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    // Returning true stops the button's own, textless painting from drawing over the heading.
    return true;
}

}  // namespace qel
