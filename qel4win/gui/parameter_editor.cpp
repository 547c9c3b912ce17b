#include "gui/parameter_editor.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dataset/messages.h"
#include "gui/prompter.h"
#include "gui/radio_box.h"
#include "session/session.h"

namespace qel {

namespace {

struct Field {
    const char* name;
    long double AssessmentData::*value;
};
const Field kFields[] = {
    {"ELinf", &AssessmentData::Linf},
    {"Ek", &AssessmentData::k},
    {"Et0", &AssessmentData::t0},
    {"Ea", &AssessmentData::a},
    {"Eb", &AssessmentData::b},
    {"EFterm", &AssessmentData::Fterm},
    {"Ebiomassa_total", &AssessmentData::total_catch},
};

}  // namespace

ParameterEditor::ParameterEditor(Session& session, Prompter& prompter, QWidget* parent)
    : DataSetEditor(session, prompter, tr("Parameters"), parent) {
    build();
    make_arrays();
    // The conversion follows the total catch given: Weight when it is known.
    const int mode = session_.data().total_catch != 0 ? kConvertWeight : kConvertNumber;
    change([mode](AssessmentData& d) { d.convert_mode = static_cast<ConvertMode>(mode); });
    refresh();
    opening_ = false;
    follow_session();
    field("ELinf")->setFocus();
    field("ELinf")->selectAll();
}

QSize ParameterEditor::sizeHint() const {
    return pages_->minimumSizeHint().expandedTo(pages_->sizeHint()).expandedTo(QSize(349, 447));
}

void ParameterEditor::build() {
    pages_->addTab(header_page(), tr("Header"));
    pages_->addTab(classes_page(), tr("Maturity and Natural Mortality"));
    edit_grid_cells();
    keep_refused_field_in_view();
    place_pages();
}

QLineEdit* ParameterEditor::new_field(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    show_whole(edit, 90);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { field_typed(edit); });
    checks_->add(edit, [](const QString& t) { return user_number(t).has_value(); });
    return edit;
}

QWidget* ParameterEditor::header_page() {
    auto* header = new QWidget;
    QGroupBox* growth = growth_box();
    QGroupBox* weight = length_weight_box();
    auto* fterm_form = new QFormLayout;
    fterm_form->addRow(tr("Terminal Fishing Mortality"), new_field("EFterm"));
    QGroupBox* proportions = proportions_box();

    auto* header_layout = new QVBoxLayout(header);
    auto* top = new QHBoxLayout;
    top->addWidget(growth);
    top->addWidget(weight);
    header_layout->addLayout(top);
    header_layout->addLayout(fterm_form);
    header_layout->addWidget(proportions, 1);
    return header;
}

QGroupBox* ParameterEditor::growth_box() {
    auto* growth = new QGroupBox(tr("von Bertalanffy's growth equation"));
    auto* growth_form = new QFormLayout(growth);
    growth_form->addRow(tr("L inf"), new_field("ELinf"));
    growth_form->addRow(tr("k"), new_field("Ek"));
    growth_form->addRow(tr("t0"), new_field("Et0"));
    return growth;
}

QGroupBox* ParameterEditor::length_weight_box() {
    auto* weight = new QGroupBox(tr("Length-weight relationship"));
    auto* weight_form = new QFormLayout(weight);
    weight_form->addRow(tr("a"), new_field("Ea"));
    weight_form->addRow(tr("b"), new_field("Eb"));
    return weight;
}

QGroupBox* ParameterEditor::proportions_box() {
    auto* proportions = new QGroupBox(tr("Proportions"));
    conversion_ = new QButtonGroup(this);
    conversion_->setObjectName("RGProp");
    QGroupBox* convert_box = radio_box(tr("Convert according to"), {tr("Number"), tr("Weight")},
                                       conversion_, kConvertNumber, Qt::Horizontal);
    connect(conversion_, &QButtonGroup::idClicked, this, &ParameterEditor::conversion_chosen);
    total_catch_label_ = new QLabel(tr("Total Catch (in weight)"));
    total_catch_label_->setObjectName("Lbiomassa_total");
    total_catch_label_->setToolTip(tr("enter total catch if known, or 0"));
    // An unknown total catch shows as an empty field: empty is 0.
    QLineEdit* total = new_field("Ebiomassa_total");
    checks_->add(total, [](const QString& t) {
        return t.trimmed().isEmpty() || user_number(t).has_value();
    });
    total->setToolTip(tr("Enter 0 if unknown"));
    total_catch_label_->setBuddy(total);
    gear_grid_ = new NumberGrid;
    gear_grid_->setObjectName("StringGrid1");
    gear_grid_->setToolTip(tr("Enter percent or proportion by gear"));
    gear_grid_->horizontalHeader()->setDefaultSectionSize(90);
    gear_grid_->verticalHeader()->setDefaultSectionSize(25);
    auto* total_row = new QHBoxLayout;
    total_row->addWidget(total_catch_label_);
    total_row->addWidget(total);
    total_row->addStretch();
    auto* proportions_layout = new QVBoxLayout(proportions);
    proportions_layout->addWidget(convert_box);
    proportions_layout->addLayout(total_row);
    proportions_layout->addWidget(gear_grid_);
    return proportions;
}

QWidget* ParameterEditor::classes_page() {
    auto* classes = new QWidget;
    class_grid_ = new NumberGrid;
    class_grid_->setObjectName("StringGrid2");
    class_grid_->horizontalHeader()->setDefaultSectionSize(90);
    auto* classes_layout = new QHBoxLayout(classes);
    classes_layout->addWidget(class_grid_);
    return classes;
}

void ParameterEditor::edit_grid_cells() {
    // Gear cells: an empty cell or a lone minus sign is a value of 0.
    const auto was_modified = [this] { emit modified(); };
    edit_cells(
        gear_grid_,
        [](AssessmentData& d, int row, int) -> double& { return gear_values(d).at(row); },
        EmptyCell::is_zero, was_modified);
    edit_cells(
        class_grid_,
        [](AssessmentData& d, int row, int column) -> double& {
            return (column == 0 ? d.maturity : d.M).at(row);
        },
        EmptyCell::keeps_value, was_modified);
}

void ParameterEditor::keep_refused_field_in_view() {
    // A field left with no number keeps its page in view; on the second page the values
    // are typed from its first cell on.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        const bool refused = checks_->refuse_first([this](QLineEdit*) {
            QSignalBlocker quiet(pages_);
            pages_->setCurrentIndex(0);
        });
        if (refused || index != 1 || class_grid_->rowCount() == 0) return;
        class_grid_->setCurrentCell(0, 0);
        class_grid_->setFocus(Qt::OtherFocusReason);
    });
}

Vector& ParameterEditor::gear_values(AssessmentData& d) {
    return d.total_catch != 0 ? d.gear_percent : d.gear_factor;
}

const Vector& ParameterEditor::gear_values(const AssessmentData& d) {
    return d.total_catch != 0 ? d.gear_percent : d.gear_factor;
}

void ParameterEditor::make_arrays() {
    const AssessmentData& d = session_.data();
    if (d.data_loaded) return;
    if (d.num_gears <= 0) {
        const int gears = prompter_.ask_count(QString::fromLatin1(kAskGears), 2, kMaxGears,
                                              QString::fromStdString(gears_count_rule()));
        change([gears](AssessmentData& data) { data.num_gears = gears; });
    }
    if (d.num_classes <= 0) {
        const int classes = prompter_.ask_count(QString::fromLatin1(kAskClasses), 10, kMaxClasses,
                                                QString::fromStdString(classes_count_rule()));
        change([classes](AssessmentData& data) { data.num_classes = classes; });
    }
    // Arrays made for other numbers (changed in the data editor's header since) keep the
    // values of the classes and gears that remain.
    fit_arrays_to_counts();
}

void ParameterEditor::refresh() {
    const AssessmentData& d = session_.data();
    {
        const QScopedValueRollback filling(filling_, true);
        for (const Field& f : kFields) {
            QLineEdit* edit = field(f.name);
            const long double value = d.*f.value;
            if (f.value == &AssessmentData::total_catch && value == 0) {
                // An unknown total catch shows as an empty field.
                if (user_number(edit->text()).value_or(0) != 0) edit->clear();
                continue;
            }
            show_number(edit, value);
        }
    }
    show_conversion(d.convert_mode);
    fill_gear_grid();
    fill_class_grid();
}

void ParameterEditor::fill_gear_grid() {
    const AssessmentData& d = session_.data();
    // The gears that the arrays hold: a number of gears typed in the data editor's header
    // has its rows once the arrays are made for it.
    const int g = gears_in_arrays(d);
    QStringList gears;
    for (int j = 1; j <= g; ++j) gears << QString::number(j);
    const QString heading = d.convert_mode == kConvertWeight ? tr("Percentage") : tr("Proportion");
    gear_grid_->lay_out(tr("Gear"), {heading}, gears);
}

void ParameterEditor::fill_class_grid() {
    const AssessmentData& d = session_.data();
    // The classes that the arrays hold, as for the gears.
    const int n = classes_in_arrays(d);
    class_grid_->lay_out(tr("Class"), {tr("Fec"), tr("M")}, class_headings(d, n));
    // Said when the editor opens without arrays; later, as when File > New > Data has just
    // cleared the data set, the grid is simply empty until there is one.
    if (opening_ && !parameters_fit_counts(d))
        prompter_.information(QString::fromLatin1(kNoDataStructure));
}

void ParameterEditor::conversion_chosen(int mode) {
    change([mode](AssessmentData& d) { d.convert_mode = static_cast<ConvertMode>(mode); });
    show_conversion(mode);
}

void ParameterEditor::show_conversion(int mode) {
    if (QAbstractButton* button = conversion_->button(mode)) button->setChecked(true);
    const bool weight = mode == kConvertWeight;
    total_catch_label_->setEnabled(weight);
    field("Ebiomassa_total")->setEnabled(weight);
    // The heading follows the choice; the values shown are those in use.
    gear_grid_->set_column_heading(0, weight ? tr("Percentage") : tr("Proportion"));
}

void ParameterEditor::field_typed(QLineEdit* edit) {
    if (filling_) return;
    const QString text = edit->text();
    const QString name = edit->objectName();
    for (const Field& f : kFields) {
        if (name != QLatin1String(f.name)) continue;
        // A lone minus sign is a negative t0 being typed.
        if (f.value == &AssessmentData::t0 && text.trimmed() == QLatin1String("-")) {
            emit modified();
            return;
        }
        // A field left as it was shown keeps the value it shows, to all its digits.
        auto value = field_number(edit);
        if (!value && f.value == &AssessmentData::total_catch && text.trimmed().isEmpty())
            value = 0.0L;
        if (!value) return;
        const bool was_known = session_.data().total_catch != 0;
        change([&](AssessmentData& d) { d.*f.value = *value; });
        emit modified();
        // Given or taken away, a total catch changes which gear values are in use.
        if ((session_.data().total_catch != 0) != was_known) fill_gear_grid();
        return;
    }
}

}  // namespace qel
