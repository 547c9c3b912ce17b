// What the data and parameter editors share: pages over the session's data set that
// scroll when the window is smaller than they are, number fields that are checked when
// they are left, grids whose cells are values of the data set, and the rule that every
// accepted value goes into the data set as it is typed while the editor follows the
// data set when something else changes it.
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

#include "dataset/assessment_data.h"
#include "gui/editor_fields.h"

class QTabWidget;

namespace qel {

class Prompter;
class Session;

class DataSetEditor : public QWidget {
    Q_OBJECT
  public:
    QTabWidget* pages() const { return pages_; }
    // The field of that object name.
    QLineEdit* field(const QString& name) const;

  protected:
    DataSetEditor(Session& session, Prompter& prompter, const QString& caption,
                  QWidget* parent = nullptr);

    // Shows the data set as it now is.
    virtual void refresh() = 0;
    // From now on the editor refreshes whenever something else than the editor itself
    // changes the data set; the derived editor calls it once it is built.
    void follow_session();
    // Puts the pages into the window, in a scroll area.
    void place_pages();
    // A change of the data set by this editor, which does not refresh the editor.
    void change(const std::function<void(AssessmentData&)>& what);
    // Makes the arrays when the data set has none for its numbers of classes and gears,
    // keeping the values of the classes and gears that remain when it had some; tells
    // the user and returns false when that fails.
    bool fit_arrays_to_counts();

    // The data-set value shown in a cell of a grid.
    using CellValue = std::function<double&(AssessmentData&, int row, int column)>;
    // What an empty cell, or a lone minus sign, stands for while it is typed and when
    // its editing ends.
    enum class EmptyCell { keeps_value, is_zero };
    // Ties the cells of `grid` to the values of the data set, which they show (a cell
    // that the arrays of the data set do not hold shows nothing): a number typed goes in
    // as it is typed (then `stored` runs), and while the text is the one the cell showed,
    // the value it held, to all its digits; editing that ends without a number, or is
    // cancelled, puts back the value the cell had, a text that is no number with
    // "Please, enter a numerical value", a number that a cell cannot hold with its range.
    // A cell that the arrays of the data set no longer hold (the grid is not yet laid out
    // anew) takes nothing, and ending its editing says why.
    void edit_cells(NumberGrid* grid, CellValue value, EmptyCell empty,
                    std::function<void()> stored = {});
    // The value of a cell's text: a number that a 64-bit cell of the data set holds.
    static std::optional<double> cell_number(const QString& text);
    // "<text> is out of range: ...", for a number that no cell holds.
    static QString cell_range_message(const QString& text);
    // The largest number a 64-bit cell holds, as the messages give it.
    static QString largest_cell_number_text();

    // What is said of a cell that the arrays of the data set do not hold.
    QString no_place_message() const;

    // Row headings of a grid of the first `classes` classes: the class numbers, "+" for a
    // plus class.
    static QStringList class_headings(const AssessmentData& d, int classes);
    // Shows `value` in `field` unless the field already reads that value.
    void show_number(QLineEdit* field, long double value);
    // The number in a field: while its text is the one show_number() left there, the
    // value shown, to all its digits; else the number typed, if the text is one.
    std::optional<long double> field_number(const QLineEdit* field) const;
    // Keeps `field` as wide as its whole text needs, and no narrower than `width`.
    void show_whole(QLineEdit* field, int width);
    // An empty text or a lone minus sign: a number not typed yet.
    static bool is_partial_number(const QString& text);

    Session& session_;
    Prompter& prompter_;
    FieldChecks* checks_;
    QTabWidget* pages_;
    bool filling_ = false;  // while the fields are filled from the data set

  private:
    bool changing_ = false;  // while this editor changes the data set
    // The value of the cell being edited and the text it showed when its editing began.
    double cell_before_edit_ = 0;
    std::optional<QString> text_before_edit_;
    // What show_number() left in each field: its text and the value it stands for.
    struct ShownNumber {
        QString text;
        long double value = 0;
    };
    QHash<const QLineEdit*, ShownNumber> shown_numbers_;
};

}  // namespace qel
