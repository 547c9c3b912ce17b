#include "gui/editor_fields.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "dataset/messages.h"
#include "gui/prompter.h"
#include "session/number_text.h"

namespace qel {

QString editor_number_text(long double value) {
    return number_text(value, general_format(15, 0));
}

int whole_text_width(const QLineEdit* field, int width) {
    const QFontMetrics metrics = field->fontMetrics();
    const int text = std::min(metrics.horizontalAdvance(field->text()),
                              metrics.horizontalAdvance(QString(32, QLatin1Char('8'))));
    const QMargins margins = field->textMargins() + field->contentsMargins();
    // The frame, and the field's own margin of 2 pixels, on both sides; the cursor.
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    return std::max(width, text + margins.left() + margins.right() + 2 * (frame + 2) + 2);
}

// The cells of a grid: its headings, and the texts of the values it reads, made for the
// cells that a view asks for.
class NumberGridModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    NumberGrid::CellValues values;

    bool laid_out_as(const QStringList& column_headings, const QStringList& row_headings) const {
        return column_headings == columns_ && row_headings == rows_;
    }
    void lay_out(const QStringList& column_headings, const QStringList& row_headings) {
        beginResetModel();
        columns_ = column_headings;
        rows_ = row_headings;
        endResetModel();
    }
    void set_column_heading(int column, const QString& heading) {
        if (column < 0 || column >= columns_.size()) return;
        columns_[column] = heading;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    // Every cell shows its value anew.
    void values_changed() {
        if (rows_.isEmpty() || columns_.isEmpty()) return;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    void value_changed(int row, int column) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }

    QString text(int row, int column) const {
        if (!values || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        const std::optional<long double> value = values(row, column);
        return value ? editor_number_text(*value) : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const QStringList& headings = orientation == Qt::Horizontal ? columns_ : rows_;
        if (role != Qt::DisplayRole || section < 0 || section >= headings.size()) return {};
        return headings[section];
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    }

  private:
    QStringList columns_, rows_;
};

// Tells the grid each text typed in a cell and how the editing of the cell ends.
class NumberGridDelegate : public QStyledItemDelegate {
  public:
    explicit NumberGridDelegate(NumberGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        const int row = index.row(), column = index.column();
        grid_->editing_row_ = row;
        grid_->editing_column_ = column;
        connect(editor, &QLineEdit::textEdited, grid_,
                [grid = grid_, row, column](const QString& text) {
                    emit grid->text_typed(row, column, text);
                });
        Q_UNUSED(option);
        emit grid_->edit_started(row, column);
        return editor;
    }

    // The text typed is passed on; the cell then shows the value where it is kept.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        Q_UNUSED(model);
        emit grid_->edit_finished(index.row(), index.column(),
                                  static_cast<QLineEdit*>(editor)->text());
    }

  private:
    NumberGrid* grid_;
};

NumberGrid::NumberGrid(QWidget* parent) : WideningGrid(parent), model_(new NumberGridModel(this)) {
    setModel(model_);
    setItemDelegate(new NumberGridDelegate(this));
    set_editable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The corner names the rows: the button Qt puts there is painted with its text.
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->setObjectName("corner");
        corner->setEnabled(false);
        corner->installEventFilter(this);
    }
}

void NumberGrid::show_values(CellValues values) {
    model_->values = std::move(values);
    model_->values_changed();
    widen_to_cells_in_view();
}

void NumberGrid::lay_out(const QString& corner, const QStringList& column_headings,
                         const QStringList& row_headings) {
    // The same layout: the cells stay, and so do the scroll position and the current cell.
    if (corner == corner_ && model_->laid_out_as(column_headings, row_headings)) {
        model_->values_changed();
    } else {
        corner_ = corner;
        model_->lay_out(column_headings, row_headings);
        verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(corner_) + 12);
        if (auto* button = findChild<QAbstractButton*>()) button->setText(corner_);
    }
    widen_to_cells_in_view();
}

void NumberGrid::set_column_heading(int column, const QString& heading) {
    model_->set_column_heading(column, heading);
}

void NumberGrid::set_editable(bool editable) {
    // As in a spreadsheet: typing in a cell, F2 or a double click starts editing it.
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

int NumberGrid::rowCount() const {
    return model_->rowCount();
}

int NumberGrid::columnCount() const {
    return model_->columnCount();
}

void NumberGrid::setCurrentCell(int row, int column) {
    setCurrentIndex(model_->index(row, column));
}

QString NumberGrid::text(int row, int column) const {
    return model_->text(row, column);
}

void NumberGrid::value_changed(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    model_->value_changed(row, column);
    widen_to(row, column);
}

int NumberGrid::width_needed(int row, int column) const {
    // The style's margins on both sides of a cell's text, and a little air.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(model_->text(row, column)) + margins + 6;
}

void NumberGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const int row = editing_row_, column = editing_column_;
    editing_row_ = editing_column_ = -1;
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache && row >= 0)
        emit edit_cancelled(row, column);
}

bool NumberGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        // The button is disabled (a click would select every cell), its text is not.
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.state = QStyle::State_Enabled | QStyle::State_Raised;
        option.rect = corner->rect();
        option.text = corner->text();
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

FieldChecks::FieldChecks(Prompter& prompter, QObject* parent)
    : QObject(parent), prompter_(prompter) {}

void FieldChecks::add(QLineEdit* field, std::function<bool(const QString&)> acceptable) {
    for (Check& check : checks_)
        if (check.field == field) {
            check.acceptable = std::move(acceptable);
            return;
        }
    checks_.push_back({field, std::move(acceptable)});
    field->installEventFilter(this);
}

const FieldChecks::Check* FieldChecks::find(const QLineEdit* field) const {
    for (const Check& check : checks_)
        if (check.field == field) return &check;
    return nullptr;
}

bool FieldChecks::acceptable(QLineEdit* field) const {
    // A field the user cannot change is no field to correct.
    if (!field->isEnabled() || field->isReadOnly()) return true;
    const Check* check = find(field);
    return !check || check->acceptable(field->text());
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && find(field)) {
        if (event->type() == QEvent::FocusOut) {
            // Left by the keyboard or the mouse; a message box or a menu taking the focus
            // is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason)
                check_later(field);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) check_later(field);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldChecks::check_later(QLineEdit* field) {
    QTimer::singleShot(0, this, [this, field = QPointer<QLineEdit>(field)] {
        // A field that has the focus again (a page change was refused over it) was not
        // left after all. One whose window closed (the focus left it as it went) or is
        // out of sight has no one to correct it.
        if (!field || telling_ || field->hasFocus() || !field->isVisible() || acceptable(field))
            return;
        {
            const QScopedValueRollback telling(telling_, true);
            prompter_.information(QString::fromLatin1(kEnterANumber));
        }
        if (!field || !field->isVisible()) return;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

QLineEdit* FieldChecks::refuse_first(const std::function<void(QLineEdit*)>& reveal) {
    for (const Check& check : checks_) {
        QLineEdit* field = check.field;
        if (acceptable(field)) continue;
        {
            const QScopedValueRollback telling(telling_, true);
            prompter_.information(QString::fromLatin1(kEnterANumber));
        }
        if (reveal) reveal(field);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return field;
    }
    return nullptr;
}

}  // namespace qel
