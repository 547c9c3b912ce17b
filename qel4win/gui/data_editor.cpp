/*
 * Edits an assessment data set's header on one tab and its frequency table on another, writing
 * each accepted keystroke into the session's data through change(). refresh copies the session
 * data into the fields while filling_ is set, so the edit handlers do not take that as typing. Any
 * header edit other than the title clears in_sync_, which marks the grid as stale. Leaving the
 * header tab, Create data, General information and Save all pass through store_header, which
 * checks the header, stores it and fits the arrays before the grid is laid out again. A set whose
 * data was loaded makes the whole editor read-only.
 */
#include "gui/data_editor.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dataset/data_files.h"
#include "dataset/messages.h"
#include "gui/prompter.h"
#include "gui/radio_box.h"
#include "session/session.h"

namespace qel {

namespace {

// Object names of the header's line edits, in form order; fields are found by these names, and
// build treats indexes 1 and 2 as counts and 3 and 4 as numbers.
const char* const kFieldNames[] = {"ETitle", "Enum_classes", "Enum_gears", "Elo_limit",
                                   "Eclass_int"};

// The field is rewritten only when its text does not already read as the value, so a text that
// means the same count keeps its form and cursor.
void show_count(QLineEdit* field, int value) {
    const auto shown = user_integer(field->text());
    if (!shown || *shown != value) field->setText(QString::number(value));
}

}  // namespace

DataEditor::DataEditor(Session& session, Prompter& prompter, QWidget* parent)
    : DataSetEditor(session, prompter, tr("Data File"), parent) {
    build();
    follow_session();
    refresh();
    // A new data set: nothing of its header has made its arrays yet; typing starts with
    // its title.
    if (!read_only_) {
        header_changed();
        field("ETitle")->setFocus();
        field("ETitle")->selectAll();
    }
}

void DataEditor::build() {
    auto* header = new QWidget;
    auto* form = new QFormLayout;
    const QString labels[] = {tr("Title"), tr("Number of classes"), tr("Number of fishing gears"),
                              tr("Lower limit of first class"), tr("Class interval")};
    QLineEdit* edits[5];
    for (int i = 0; i < 5; ++i) {
        auto* edit = edits[i] = new QLineEdit;
        edit->setObjectName(kFieldNames[i]);
        // The counts are whole numbers of a few digits; the limits show whole.
        if (i == 1 || i == 2) edit->setMaximumWidth(120);
        if (i > 2) show_whole(edit, 120);
        form->addRow(labels[i], edit);
        // Edits made while filling_ is set are skipped, and a count refused by count_typed is not
        // stored. The title alone leaves in_sync_ as it is, since it shapes no array.
        connect(edit, &QLineEdit::textEdited, this, [this, i, edit] {
            if (read_only_ || filling_) return;
            if ((i == 1 || i == 2) && !count_typed(edit)) return;
            header_typed();
            if (i > 0) header_changed();
        });
    }
    // A count beyond the range of an int is a number too: the check of the header refuses
    // it as too large.
    const auto integer = [](const QString& t) { return user_count(t).has_value(); };
    const auto number = [](const QString& t) { return user_number(t).has_value(); };
    checks_->add(edits[1], integer);
    checks_->add(edits[2], integer);
    checks_->add(edits[3], number);
    checks_->add(edits[4], number);

    class_type_ = new QButtonGroup(this);
    class_type_->setObjectName("Rclass_code");
    QGroupBox* type_box = radio_box(tr("Class type"), {tr("Age"), tr("Size")}, class_type_);
    plus_class_ = new QButtonGroup(this);
    plus_class_->setObjectName("Rplus_class");
    QGroupBox* plus_box = radio_box(tr("Class +"), {tr("No class +"), tr("Class +")}, plus_class_);
    // Button id 0 stands for code 1 and id 1 for code 2; refresh maps back with code - 1.
    connect(class_type_, &QButtonGroup::idClicked, this, [this](int id) {
        change([id](AssessmentData& d) { d.class_code = static_cast<ClassCode>(id + 1); });
        header_changed();
    });
    connect(plus_class_, &QButtonGroup::idClicked, this, [this](int id) {
        change([id](AssessmentData& d) { d.plus_class = static_cast<PlusClass>(id + 1); });
        header_changed();
    });
    auto* radios = new QHBoxLayout;
    radios->addWidget(type_box);
    radios->addWidget(plus_box);
    radios->addStretch();
    auto* header_layout = new QVBoxLayout(header);
    header_layout->addLayout(form);
    header_layout->addLayout(radios);
    header_layout->addStretch();
    pages_->addTab(header, tr("Header"));

    auto* frequency = new QWidget;
    grid_ = new NumberGrid;
    grid_->setObjectName("StringGrid1");
    grid_->horizontalHeader()->setDefaultSectionSize(90);
    create_ = new QPushButton(tr("&Create data"));
    create_->setObjectName("Bcreate_ds");
    general_info_ = new QPushButton(tr("&General information"));
    general_info_->setObjectName("BGnrl_info");
    save_ = new QPushButton(tr("&Save data"));
    save_->setObjectName("BSave_ds");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(create_);
    buttons->addWidget(general_info_);
    buttons->addWidget(save_);
    buttons->addStretch();
    auto* frequency_layout = new QHBoxLayout(frequency);
    frequency_layout->addWidget(grid_, 1);
    frequency_layout->addLayout(buttons);
    pages_->addTab(frequency, tr("Frequency"));

    // Each grid cell edits the frequency table cell with the same row and column.
    edit_cells(
        grid_,
        [](AssessmentData& d, int row, int column) -> double& {
            return d.frequency.at(row, column);
        },
        EmptyCell::keeps_value);
    connect(create_, &QPushButton::clicked, this, &DataEditor::create_data);
    connect(general_info_, &QPushButton::clicked, this, [this] {
        // General information and Save first bring the grid and the catch table together; a header
        // that fails its checks emits nothing.
        if (in_sync_ || create_data()) emit general_information_requested();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (in_sync_ || create_data()) emit save_requested();
    });
    connect(pages_, &QTabWidget::currentChanged, this, &DataEditor::page_changed);

    place_pages();
}

QString DataEditor::shown_title(const AssessmentData& d) {
    return QString::fromStdString(title_text(d.title));
}

void DataEditor::refresh() {
    const AssessmentData& d = session_.data();
    {
        // filling_ is true only inside this block, and the rollback restores it when the block
        // ends.
        const QScopedValueRollback filling(filling_, true);
        if (QLineEdit* title = field("ETitle"); title->text() != shown_title(d)) {
            title->setText(shown_title(d));
            title->setCursorPosition(0);  // a long title shows its start
        }
        for (const auto& [name, count] :
             {std::pair{"Enum_classes", d.num_classes}, {"Enum_gears", d.num_gears}}) {
            show_count(field(name), count);
            // The shown count becomes the text that count_typed puts back if a later keystroke is
            // refused.
            count_texts_[field(name)] = field(name)->text();
        }
        show_number(field("Elo_limit"), d.lo_limit);
        show_number(field("Eclass_int"), d.class_int);
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while all buttons are cleared and the stored code's button is checked. A code
        // with no matching button leaves the group empty, which header_acceptable then refuses.
        for (QButtonGroup* group : {class_type_, plus_class_}) group->setExclusive(false);
        for (QAbstractButton* b : class_type_->buttons()) b->setChecked(false);
        for (QAbstractButton* b : plus_class_->buttons()) b->setChecked(false);
        if (QAbstractButton* b = class_type_->button(d.class_code - 1)) b->setChecked(true);
        if (QAbstractButton* b = plus_class_->button(d.plus_class - 1)) b->setChecked(true);
        for (QButtonGroup* group : {class_type_, plus_class_}) group->setExclusive(true);
    }
    // Data read from a file is shown but not edited.
    set_read_only(d.data_loaded);
    // A stale grid is left as it is until the header is stored.
    if (read_only_ || in_sync_) {
        fill_grid();
        in_sync_ = true;
    }
}

void DataEditor::set_read_only(bool read_only) {
    read_only_ = read_only;
    for (const char* name : kFieldNames) field(name)->setReadOnly(read_only);
    for (QButtonGroup* group : {class_type_, plus_class_})
        for (QAbstractButton* b : group->buttons()) b->setEnabled(!read_only);
    grid_->set_editable(!read_only);
    create_->setVisible(!read_only);
    save_->setVisible(!read_only);
}

// Every header field that parses is written into the data set in one change; a field that does not
// parse leaves the value it had.
void DataEditor::header_typed() {
    const QString title = field("ETitle")->text();
    const auto classes = user_integer(field("Enum_classes")->text());
    const auto gears = user_integer(field("Enum_gears")->text());
    // A number field left as it was shown keeps the value it shows, to all its digits.
    const auto lo_limit = field_number(field("Elo_limit"));
    const auto class_int = field_number(field("Eclass_int"));
    change([&](AssessmentData& d) {
        // A title as read keeps the bytes of its file until it is typed.
        if (title != shown_title(d)) d.title = title.toStdString();
        if (classes) d.num_classes = *classes;
        if (gears) d.num_gears = *gears;
        if (lo_limit) d.lo_limit = *lo_limit;
        if (class_int) d.class_int = *class_int;
    });
}

// Any field other than the classes count gets the gears limit.
DataEditor::CountLimit DataEditor::count_limit(const QLineEdit* field) const {
    if (field == this->field("Enum_classes"))
        return {kMaxClasses, QString::fromStdString(classes_count_rule())};
    return {kMaxGears, QString::fromStdString(gears_count_rule())};
}

bool DataEditor::count_typed(QLineEdit* field) {
    // Such a count never reaches the data set, nor the windows that follow it. A text that
    // is no count yet is taken, and checked when the field is left.
    const std::optional<int> count = user_count(field->text());
    const CountLimit limit = count_limit(field);
    // If the limit were 50, "7" and "50" would be kept, while "51" or "-3" would be put back to
    // the last accepted text.
    if (!count || (*count >= 0 && *count <= limit.most)) {
        count_texts_[field] = field->text();
        return true;
    }
    field->setText(count_texts_.value(field));
    // The message is shown from the event loop, after the edit in progress has finished.
    QTimer::singleShot(0, this, [this, rule = limit.rule] {
        prompter_.error(QString::fromLatin1(kVectorIllDefined), 0, rule);
    });
    return false;
}

void DataEditor::header_changed() {
    in_sync_ = false;
    create_->setEnabled(true);
}

bool DataEditor::header_acceptable() {
    // Fields whose text the checks refuse are reported first, on the header page; the reads below
    // take their values as present.
    if (checks_->refuse_first([this](QLineEdit*) { pages_->setCurrentIndex(0); })) return false;
    struct Rule {
        const char* name;
        bool ok;
        QString why;
    };
    const int classes = *user_count(field("Enum_classes")->text());
    const int gears = *user_count(field("Enum_gears")->text());
    const long double lower = *field_number(field("Elo_limit"));
    const long double width = *field_number(field("Eclass_int"));
    // The limits of the classes are kept as 64-bit numbers, added up from the first.
    const auto representable = [](long double v) {
        return std::fabs(v) <= std::numeric_limits<double>::max();
    };
    const QString limits_out_of_range =
        tr("The class limits, from the lower limit of the first class to the upper limit of "
           "the last, must lie between -%1 and %1.")
            .arg(largest_cell_number_text());
    const CountLimit most_classes = count_limit(field("Enum_classes"));
    const CountLimit most_gears = count_limit(field("Enum_gears"));
    // Every rule is evaluated before any is reported, so the upper-limit rule uses max(classes, 0)
    // for a count the first rule will refuse. Only the first failing rule is shown. For example, a
    // lower limit of 10, an interval of 5 and 20 classes give an upper limit of 110.
    const Rule rules[] = {
        {"Enum_classes", classes >= 1 && classes <= most_classes.most, most_classes.rule},
        {"Enum_gears", gears >= 1 && gears <= most_gears.most, most_gears.rule},
        {"Eclass_int", width > 0, tr("The class interval must be greater than 0.")},
        {"Elo_limit", representable(lower), limits_out_of_range},
        {"Eclass_int", representable(lower + std::max(classes, 0) * width), limits_out_of_range},
    };
    for (const Rule& rule : rules) {
        if (rule.ok) continue;
        prompter_.error(QString::fromLatin1(kVectorIllDefined), 0, rule.why);
        pages_->setCurrentIndex(0);
        // The field the rule names gets focus with its text selected, so the user can type over
        // it.
        field(rule.name)->setFocus(Qt::OtherFocusReason);
        field(rule.name)->selectAll();
        return false;
    }
    // Both radio groups must have a choice; refresh leaves a group empty when the stored code has
    // no button.
    if (!class_type_->checkedButton() || !plus_class_->checkedButton()) {
        prompter_.error(QString::fromLatin1(kVectorIllDefined), 0,
                        tr("Choose the class type and whether the last class is a plus class."));
        pages_->setCurrentIndex(0);
        return false;
    }
    return true;
}

bool DataEditor::store_header() {
    // Nothing is stored unless every check passes; fit_arrays_to_counts then resizes the arrays to
    // the stored counts, and its result decides success.
    if (!header_acceptable()) return false;
    header_typed();
    return fit_arrays_to_counts();
}

void DataEditor::page_changed(int index) {
    const int left = current_page_;
    current_page_ = index;
    // Only leaving the header page for another page, in an editable set, stores the header.
    if (read_only_ || left != 0 || index == 0) return;
    if (!store_header()) {
        // Signals are blocked so that the return to the header page does not call this method
        // again.
        QSignalBlocker quiet(pages_);
        pages_->setCurrentIndex(0);
        current_page_ = 0;
        return;
    }
    if (!in_sync_) fill_grid();
    // The catch is typed next, from the first cell on.
    if (grid_->rowCount() > 0 && grid_->columnCount() > 0) {
        grid_->setCurrentCell(0, 0);
        grid_->setFocus(Qt::OtherFocusReason);
    }
}

void DataEditor::fill_grid() {
    const AssessmentData& d = session_.data();
    // The classes and gears that the arrays hold (all of the header's once it is stored).
    const int n = classes_in_arrays(d), g = gears_in_arrays(d);
    QStringList gears;
    // Column headings read Gear 1 to Gear g.
    for (int j = 1; j <= g; ++j) gears << tr("Gear %1").arg(j);
    grid_->lay_out(tr("Class"), gears, class_headings(d, n));
}

bool DataEditor::create_data() {
    // A loaded data set needs no creating, so its callers go on.
    if (read_only_) return true;
    if (!store_header()) return false;
    const AssessmentData& d = session_.data();
    // The grid is laid out again when it is stale or when its size differs from the stored counts.
    if (!in_sync_ || grid_->rowCount() != d.num_classes || grid_->columnCount() != d.num_gears)
        fill_grid();
    // The cells show the catch table itself: each number typed went into it as it was
    // typed, and one that was refused was put back.
    in_sync_ = true;
    create_->setEnabled(false);
    // The session is told the catch table was replaced only after the header is stored and the
    // grid matches it.
    session_.catch_replaced();
    return true;
}

}  // namespace qel
