#include "gui/editor_fields.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>

#include "dataset/messages.h"
#include "gui/prompter.h"
#include "session/number_text.h"

namespace qel {

QString editor_number_text(long double value) {
    return number_text(value, general_format(15, 0));
}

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

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        model->setData(index, text, Qt::EditRole);
        emit grid_->edit_finished(index.row(), index.column(), text);
    }

  private:
    NumberGrid* grid_;
};

NumberGrid::NumberGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new NumberGridDelegate(this));
    set_editable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A number is shown whole, with all its digits: its column widens to it.
    connect(this, &QTableWidget::itemChanged, this, [this](const QTableWidgetItem* cell) {
        // The style's margins on both sides of a cell's text, and a little air.
        const int margins =
            2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        const int needed = fontMetrics().horizontalAdvance(cell->text()) + margins + 6;
        if (needed > columnWidth(cell->column())) setColumnWidth(cell->column(), needed);
    });
    // The corner names the rows: the button Qt puts there is painted with its text.
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->setObjectName("corner");
        corner->setEnabled(false);
        corner->installEventFilter(this);
    }
}

void NumberGrid::lay_out(const QString& corner, const QStringList& column_headings,
                         const QStringList& row_headings) {
    const auto headings = [](QTableWidget* grid, Qt::Orientation o) {
        QStringList texts;
        const int count = o == Qt::Horizontal ? grid->columnCount() : grid->rowCount();
        for (int i = 0; i < count; ++i) {
            QTableWidgetItem* h =
                o == Qt::Horizontal ? grid->horizontalHeaderItem(i) : grid->verticalHeaderItem(i);
            texts << (h ? h->text() : QString());
        }
        return texts;
    };
    // The same layout: the cells stay, and so do the scroll position and the current cell.
    if (corner == corner_ && headings(this, Qt::Horizontal) == column_headings &&
        headings(this, Qt::Vertical) == row_headings)
        return;
    clear();
    corner_ = corner;
    setColumnCount(int(column_headings.size()));
    setRowCount(int(row_headings.size()));
    setHorizontalHeaderLabels(column_headings);
    setVerticalHeaderLabels(row_headings);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(corner_) + 12);
    if (auto* button = findChild<QAbstractButton*>()) button->setText(corner_);
}

void NumberGrid::set_editable(bool editable) {
    // As in a spreadsheet: typing in a cell, F2 or a double click starts editing it.
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

QString NumberGrid::text(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void NumberGrid::set_text(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = item(row, column)) cell->setText(text);
}

void NumberGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const int row = editing_row_, column = editing_column_;
    editing_row_ = editing_column_ = -1;
    QTableWidget::closeEditor(editor, hint);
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
    return QTableWidget::eventFilter(watched, event);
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
        // left after all.
        if (!field || telling_ || field->hasFocus() || acceptable(field)) return;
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
