/*
 * Implements what the data and parameter editors share. Every change the editor makes goes through
 * change() or fit_arrays_to_counts() with changing_ set, so the session's data_changed signal does
 * not refresh the editor for its own edits, while changes made elsewhere refresh it once
 * follow_session() has connected it. edit_cells() ties a NumberGrid to a CellValue accessor: the
 * grid reads each cell through that accessor, and the edit signals write typed numbers back
 * through it. The value and text a cell had when its editing began are kept, so an unchanged text
 * keeps every digit and a cancelled or refused edit restores the value. show_number() and
 * field_number() give line edits the same full-precision round trip through shown_numbers_.
 */
#include "gui/data_set_editor.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>

#include "dataset/messages.h"
#include "gui/prompter.h"
#include "gui/scroll_area.h"
#include "session/session.h"

namespace qel {

namespace {

// Pages that the scroll area around them does not squeeze below the size their layouts
// ask for, also once a field in them has widened: the area scrolls instead.
class Pages : public QTabWidget {
  public:
    // Returning the size hint as the minimum means the scroll area cannot squeeze the tabs below
    // what their layouts ask for, so it scrolls instead.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

DataSetEditor::DataSetEditor(Session& session, Prompter& prompter, const QString& caption,
                             QWidget* parent)
    : QWidget(parent),
      session_(session),
      prompter_(prompter),
      checks_(new FieldChecks(prompter, this)),
      pages_(new Pages) {
    setWindowTitle(caption);
}

QLineEdit* DataSetEditor::field(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

void DataSetEditor::follow_session() {
    connect(&session_, &Session::data_changed, this, [this] {
        // Edits made through change() run with changing_ set, so a cell or field being typed in is
        // not redrawn under the user.
        if (!changing_) refresh();
    });
}

void DataSetEditor::place_pages() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frameless_scroll_area(pages_));
}

void DataSetEditor::change(const std::function<void(AssessmentData&)>& what) {
    // The rollback puts changing_ back to its earlier value when modify returns or throws.
    const QScopedValueRollback changing(changing_, true);
    session_.modify(what);
}

bool DataSetEditor::fit_arrays_to_counts() {
    const AssessmentData& d = session_.data();
    // There is nothing to make when a structure exists and both the catch and the parameter arrays
    // already match the counts.
    if (d.structure_exists && catch_fits_counts(d) && parameters_fit_counts(d)) return true;
    Outcome outcome;
    {
        const QScopedValueRollback changing(changing_, true);
        // structure_exists is passed so that existing values can be kept; the outcome is told to
        // the user whether it succeeded or failed.
        outcome = session_.make_arrays(d.structure_exists);
    }
    prompter_.tell(outcome);
    return outcome.ok;
}

void DataSetEditor::edit_cells(NumberGrid* grid, CellValue value, EmptyCell empty,
                               std::function<void()> stored) {
    // The number a cell's text stands for, if any.
    const auto number = [this, empty](const QString& text) -> std::optional<double> {
        // An unchanged text gives back the double held before, not its 15-digit rounding, so
        // merely opening and closing a cell never alters its value.
        if (text == text_before_edit_) return cell_before_edit_;
        if (!is_partial_number(text)) return cell_number(text);
        // An empty text or a lone "-" stands for 0 only with is_zero; otherwise there is no
        // number, so nothing is stored while typing and the old value returns when editing ends.
        if (empty == EmptyCell::is_zero) return 0.0;
        return std::nullopt;
    };
    // Whether the arrays of the data set hold the cell.
    const auto held = [this, value](int row, int column) {
        try {
            // The accessor throws ArrayError for a cell outside the arrays, so a trial read tells
            // whether the cell is held.
            value(session_.data(), row, column);
            return true;
        } catch (const ArrayError&) {
            return false;
        }
    };
    // A cell outside the arrays gets no value from this reader and shows blank.
    grid->show_values([this, value](int row, int column) -> std::optional<long double> {
        try {
            return value(session_.data(), row, column);
        } catch (const ArrayError&) {
            return std::nullopt;
        }
    });
    const auto show = [grid](int row, int column) { grid->value_changed(row, column); };
    const auto put_back = [this, value](int row, int column) {
        const double before = cell_before_edit_;
        change([&](AssessmentData& d) { value(d, row, column) = before; });
    };
    connect(grid, &NumberGrid::edit_started, this, [this, grid, value, held](int row, int column) {
        // Cleared first, so that a cell that is not held cannot match the text left over from an
        // earlier edit.
        text_before_edit_.reset();
        if (!held(row, column)) return;
        cell_before_edit_ = value(session_.data(), row, column);
        text_before_edit_ = grid->text(row, column);
    });
    connect(grid, &NumberGrid::text_typed, this,
            [this, number, value, stored, held](int row, int column, const QString& text) {
                const auto typed = number(text);
                // A partial text, or a cell the arrays no longer hold, leaves the data set
                // untouched; stored runs only after a value went in.
                if (!typed || !held(row, column)) return;
                change([&](AssessmentData& d) { value(d, row, column) = *typed; });
                if (stored) stored();
            });
    connect(grid, &NumberGrid::edit_finished, this,
            [this, number, value, show, put_back, held](int row, int column, const QString& text) {
                // Not once the editor is gone: its closing ends the editing of a cell too.
                const auto tell_later = [this](const QString& message) {
                    // Deferred so that no message box opens while the view is closing the editor;
                    // isVisible drops the message if the editor has been hidden by then.
                    QTimer::singleShot(0, this, [this, message] {
                        if (isVisible()) prompter_.information(message);
                    });
                };
                if (!held(row, column)) {
                    tell_later(no_place_message());
                    return;
                }
                if (const auto typed = number(text)) {
                    change([&](AssessmentData& d) { value(d, row, column) = *typed; });
                } else {
                    put_back(row, column);
                    // "abc" gives the numeric-value message; "1e400" parses but exceeds the double
                    // range, so it gives the range message; "" or "-" is silent.
                    if (!is_partial_number(text))
                        tell_later(user_number(text) ? cell_range_message(text)
                                                     : QString::fromLatin1(kEnterANumber));
                }
                // Redrawn from the data set, so the cell shows the formatted stored value rather
                // than the raw typed text.
                show(row, column);
            });
    connect(grid, &NumberGrid::edit_cancelled, this, [show, put_back, held](int row, int column) {
        if (!held(row, column)) return;
        put_back(row, column);
        show(row, column);
    });
}

QString DataSetEditor::no_place_message() const {
    const AssessmentData& d = session_.data();
    const int classes = classes_in_arrays(d), gears = gears_in_arrays(d);
    if (classes == 0 || gears == 0) return QString::fromLatin1(kNoDataStructure);
    return tr("The value typed has no place in the data set, whose arrays hold %1 and %2: it "
              "was not kept.")
        .arg(classes == 1 ? tr("1 class") : tr("%1 classes").arg(classes),
             gears == 1 ? tr("1 gear") : tr("%1 gears").arg(gears));
}

std::optional<double> DataSetEditor::cell_number(const QString& text) {
    const std::optional<long double> v = user_number(text);
    // user_number yields a long double; a magnitude above the double maximum, such as 1e309, does
    // not fit a cell and is refused.
    if (!v || std::fabs(*v) > std::numeric_limits<double>::max()) return std::nullopt;
    return static_cast<double>(*v);
}

QString DataSetEditor::cell_range_message(const QString& text) {
    return tr("%1 is out of range: a cell holds numbers between -%2 and %2.")
        .arg(text.trimmed(), largest_cell_number_text());
}

QString DataSetEditor::largest_cell_number_text() {
    return number_text(std::numeric_limits<double>::max(), general_format(7, 0));
}

QStringList DataSetEditor::class_headings(const AssessmentData& d, int classes) {
    QStringList headings;
    for (int i = 0; i < classes; ++i) headings << QString::fromStdString(class_label(d, i));
    return headings;
}

void DataSetEditor::show_number(QLineEdit* field, long double value) {
    // A field reads the value when its text is the same number to the digits shown.
    const auto shown = user_number(field->text());
    const QString text = editor_number_text(value);
    // The text is rewritten only when it formats differently, so a typed "1.50" for 1.5 stays as
    // the user left it.
    if (!shown || editor_number_text(*shown) != text) field->setText(text);
    // The field's actual text is recorded after setText, so field_number() recognises it later.
    shown_numbers_[field] = {field->text(), value};
}

std::optional<long double> DataSetEditor::field_number(const QLineEdit* field) const {
    const auto shown = shown_numbers_.constFind(field);
    // While the text is unchanged, this returns the exact value rather than a fresh reading of its
    // 15 shown digits.
    if (shown != shown_numbers_.cend() && shown->text == field->text()) return shown->value;
    return user_number(field->text());
}

void DataSetEditor::show_whole(QLineEdit* field, int width) {
    const auto fit = [field, width] { field->setFixedWidth(whole_text_width(field, width)); };
    // The width is refitted on every text change, including one made by setText.
    connect(field, &QLineEdit::textChanged, this, fit);
    fit();
}

bool DataSetEditor::is_partial_number(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-");
}

}  // namespace qel
