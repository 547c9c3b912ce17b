// The parts of the data and parameter editors: the grid their numbers are typed in, the
// check made when a field is left, and the text of a number in an editor. Numbers typed
// are read by user_number() and user_integer() (number_text.h).
#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>
#include <vector>

#include "gui/widening_grid.h"
#include "session/number_text.h"

namespace qel {

class NumberGridModel;
class Prompter;

// A number shown in an editor: up to 15 significant digits, the system's decimal mark.
QString editor_number_text(long double value);

// The width in which `field` shows the whole of its text, and no less than `width`; a text
// wider than 32 digits, which no number shown is, scrolls in its field as it is typed.
int whole_text_width(const QLineEdit* field, int width);

// The grid of an editor: numbers in cells under headings that stay in view, the corner
// naming the rows. Rows and columns count the cells below and beside the headings from
// 0. The cells show values read where they are kept, each formatted when it is shown, so
// that a grid of millions of cells takes no more than the cells in view. Every text typed
// in a cell is passed on at once, so that its value can be taken while it is typed; how
// the editing of a cell ends is passed on too. The corner's button is named "corner".
class NumberGrid : public WideningGrid {
    Q_OBJECT
  public:
    // The value of a cell, or none for a cell that holds none.
    using CellValues = std::function<std::optional<long double>(int row, int column)>;

    explicit NumberGrid(QWidget* parent = nullptr);

    // Where the cells' values are read from.
    void show_values(CellValues values);
    // Lays the grid out anew, a row under each row heading and a column under each column
    // heading; the cells show their values as they now are.
    void lay_out(const QString& corner, const QStringList& column_headings,
                 const QStringList& row_headings);
    void set_column_heading(int column, const QString& heading);
    void set_editable(bool editable);
    int rowCount() const;
    int columnCount() const;
    void setCurrentCell(int row, int column);
    QString text(int row, int column) const;
    // The cell shows its value anew, after it changed.
    void value_changed(int row, int column);

  signals:
    void edit_started(int row, int column);
    void text_typed(int row, int column, const QString& text);
    // The editing of a cell ended with Enter, Tab or by leaving the cell.
    void edit_finished(int row, int column, const QString& text);
    // The editing of a cell was cancelled with Escape.
    void edit_cancelled(int row, int column);

  protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A number is shown whole, with all its digits: its column widens to it.
    int width_needed(int row, int column) const override;

  private:
    friend class NumberGridDelegate;
    NumberGridModel* model_;
    QString corner_;
    int editing_row_ = -1, editing_column_ = -1;
};

// The fields of an editor whose text must be a number: the text is taken while it is
// typed (`typed`), and leaving the field by the keyboard or the mouse with a text that
// `acceptable` refuses shows "Please, enter a numerical value" and puts the focus back.
// A field whose window closes, or is out of sight, is not checked as it loses the focus.
class FieldChecks : public QObject {
    Q_OBJECT
  public:
    FieldChecks(Prompter& prompter, QObject* parent);

    // Adds the field, or replaces its check.
    void add(QLineEdit* field, std::function<bool(const QString&)> acceptable);
    // The first field whose text is refused, or null. Shows the message and gives that
    // field the focus (after `reveal`, which brings its page up) unless there is none.
    QLineEdit* refuse_first(const std::function<void(QLineEdit*)>& reveal);
    bool acceptable(QLineEdit* field) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void check_later(QLineEdit* field);

    struct Check {
        QLineEdit* field;
        std::function<bool(const QString&)> acceptable;
    };
    const Check* find(const QLineEdit* field) const;

    Prompter& prompter_;
    std::vector<Check> checks_;  // in the order of the fields
    bool telling_ = false;
};

}  // namespace qel
