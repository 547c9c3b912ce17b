#include "gui/result_grid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>

#include "gui/result_table_model.h"

namespace qel {

namespace {

// A column is as wide as its texts in up to 1000 rows, fewer in a table of many columns
// (but at least kLeastMeasuredRows), so that the texts of at most about kMeasuredCells
// cells are measured: a table of a row per class and a column per gear of the largest
// data set, ten million cells, is laid out at once. A scrolling grid measures the others
// as they come into view.
constexpr int kMeasuredCells = 10000;
constexpr int kLeastMeasuredRows = 10;
// The rows whose texts set the height of every row of a whole grid, and the cells of
// each that are measured.
constexpr int kMeasuredRowHeights = 3;
constexpr int kMeasuredRowCells = 100;

}  // namespace

ResultGrid::ResultGrid(const ResultTable& table, int column_width, int row_height, QWidget* parent)
    : WideningGrid(parent),
      model_(new ResultTableModel(table, ResultTableModel::Headings::cells, palette().button(),
                                  this)) {
    setModel(model_);
    setObjectName(QString::fromStdString(table.name()));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (row_height > 0) verticalHeader()->setDefaultSectionSize(row_height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    measure_rows_within_budget();
    int width = 2 * frameWidth();
    for (int c = 0; c < table.columns(); ++c) {
        setColumnWidth(c, std::max(column_width, sizeHintForColumn(c) + 8));
        width += columnWidth(c);
    }
    // Every text is one line: every row is as high as the first rows need.
    int row = verticalHeader()->defaultSectionSize();
    for (int r = 0; r < std::min(table.rows(), kMeasuredRowHeights); ++r)
        row = std::max(row, sizeHintForRow(r));
    verticalHeader()->setDefaultSectionSize(row);
    content_size_ = QSize(width, 2 * frameWidth() + table.rows() * row);
    setFixedSize(content_size_);
}

ResultGrid* ResultGrid::scrolling(const ResultTable& table, int column_width, int visible_rows,
                                  QWidget* parent) {
    return new ResultGrid(table, column_width, Scrolling{visible_rows}, parent);
}

ResultGrid::ResultGrid(const ResultTable& table, int column_width, Scrolling scrolling,
                       QWidget* parent)
    : WideningGrid(parent),
      model_(new ResultTableModel(table, ResultTableModel::Headings::sections, {}, this)),
      visible_rows_(scrolling.visible_rows) {
    setModel(model_);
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
        verticalHeader()->setMinimumWidth(
            std::max({column_width, verticalHeader()->sizeHint().width(),
                      fontMetrics().horizontalAdvance(model_->text(0, 0)) + 12}));
        if (auto* corner = findChild<QAbstractButton*>()) {
            corner->setObjectName("corner");
            corner->setText(model_->text(0, 0));
            corner->installEventFilter(this);
        }
    }
    measure_rows_within_budget();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int heading =
            fontMetrics().horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
        setColumnWidth(c, std::max({column_width, sizeHintForColumn(c) + 8, heading + 12}));
    }
}

void ResultGrid::measure_rows_within_budget() {
    const int columns = std::max(model_->columnCount(), 1);
    // Qt reads the number of rows that set a column's width from the horizontal header,
    // and the number of columns that set a row's height from the vertical one.
    horizontalHeader()->setResizeContentsPrecision(
        std::clamp(kMeasuredCells / columns, kLeastMeasuredRows, 1000));
    verticalHeader()->setResizeContentsPrecision(kMeasuredRowCells);
}

int ResultGrid::width_needed(int row, int column) const {
    return sizeHintForIndex(model_->index(row, column)).width() + 8;
}

bool ResultGrid::widens_in_view() const {
    return model_->headings() == ResultTableModel::Headings::sections;
}

QSize ResultGrid::sizeHint() const {
    if (model_->headings() == ResultTableModel::Headings::cells) return content_size_;
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        width += std::max(verticalHeader()->minimumWidth(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < model_->columnCount(); ++c) width += columnWidth(c);
    const int rows = std::min(visible_rows_, model_->rowCount());
    const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                       rows * verticalHeader()->defaultSectionSize();
    return {width, height};
}

QSize ResultGrid::minimumSizeHint() const {
    if (model_->headings() == ResultTableModel::Headings::cells) return content_size_;
    return QTableView::minimumSizeHint();
}

bool ResultGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (!corner || event->type() != QEvent::Paint) return QTableView::eventFilter(watched, event);
    // The corner drawn as a heading with its text.
    QStyleOptionHeader option;
    option.initFrom(horizontalHeader());
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = corner->text();
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPainter painter(corner);
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
}

}  // namespace qel
