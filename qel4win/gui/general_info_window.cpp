/*
 * Shows the header of the session's data set and the names of its files as read-only labels in
 * three boxed forms. add_field makes each label once under an object name, and refresh() finds it
 * again by that name and writes its text from the session. refresh() runs once at construction and
 * then at each data_changed of the session. Each label's "capitals" property, set when it is
 * added, decides whether refresh() upper-cases its text.
 */
#include "gui/general_info_window.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dataset/data_files.h"
#include "session/number_text.h"
#include "session/session.h"

namespace qel {

namespace {

constexpr int kFieldWidth = 260;

// A field that shows its whole text, in the text colour, selectable with the mouse; a
// text wider than the field goes on to the next line.
QLabel* new_field() {
    auto* field = new QLabel;
    field->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    field->setBackgroundRole(QPalette::Base);
    field->setAutoFillBackground(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    field->setTextFormat(Qt::PlainText);
    field->setWordWrap(true);
    // A word-wrapped label can otherwise narrow to its longest word; kFieldWidth keeps every field
    // at least 260 pixels wide.
    field->setMinimumWidth(kFieldWidth);
    field->setMargin(2);
    return field;
}

}  // namespace

GeneralInfoWindow::GeneralInfoWindow(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setWindowTitle(tr("General Information"));
    auto* layout = new QVBoxLayout(this);
    // Each call adds a new box below the last and returns its form, so the order of the calls is
    // the order of the groups.
    auto group = [&] {
        auto* box = new QGroupBox;
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        layout->addWidget(box);
        return form;
    };
    QFormLayout* files = group();
    add_field(files, tr("Input Data File"), "EFilenamei", true);
    add_field(files, tr("Title"), "ETitle", true);
    add_field(files, tr("Parameter File"), "EFilenamep", true);
    QFormLayout* kind = group();
    add_field(kind, tr("Data arranged by "), "Eclass_code", true);
    add_field(kind, tr("VPA method"), "Evpa_method", false);
    QFormLayout* classes = group();
    add_field(classes, tr("Number of classes"), "Enum_classes", false);
    add_field(classes, tr("Number of gears"), "Enum_gears", false);
    add_field(classes, tr("Class interval"), "Eclass_int", false);
    add_field(classes, tr("First class lower limit"), "Elo_limit", false);
    add_field(classes, tr("Last class lower limit"), "Ehi_limit", false);
    add_field(classes, tr("Class +"), "Eplus_class", false);
    layout->addStretch();
    // The fields of the three groups start at the same place.
    int label_width = 0;
    // Two passes: the first finds the widest label of all three forms, the second gives every
    // label that width, as each QFormLayout aligns only its own labels.
    for (QFormLayout* form : {files, kind, classes})
        for (int row = 0; row < form->rowCount(); ++row)
            if (QWidget* label = form->itemAt(row, QFormLayout::LabelRole)->widget())
                label_width = std::max(label_width, label->sizeHint().width());
    for (QFormLayout* form : {files, kind, classes})
        for (int row = 0; row < form->rowCount(); ++row)
            form->itemAt(row, QFormLayout::LabelRole)->widget()->setMinimumWidth(label_width);
    connect(&session_, &Session::data_changed, this, &GeneralInfoWindow::refresh);
    refresh();
}

void GeneralInfoWindow::add_field(QFormLayout* layout, const QString& label, const QString& name,
                                  bool capitals) {
    QLabel* f = new_field();
    f->setObjectName(name);
    // The flag travels with the widget as a dynamic property, so refresh() needs only the object
    // name to apply it.
    f->setProperty("capitals", capitals);
    layout->addRow(label, f);
}

QLabel* GeneralInfoWindow::field(const QString& name) const {
    return findChild<QLabel*>(name);
}

void GeneralInfoWindow::refresh() {
    const AssessmentData& d = session_.data();
    const auto put = [this](const char* name, const QString& text) {
        QLabel* f = field(name);
        f->setText(f->property("capitals").toBool() ? text.toUpper() : text);
    };
    // A limit that the typed header puts beyond the range of numbers has no text of its own.
    const auto number_5_2 = [](long double v) {
        // An infinity or NaN shows as "out of range" and never reaches number_text.
        return std::isfinite(v) ? number_text(v, number_format(5, 2)) : tr("out of range");
    };
    // Only the bare file name shows: "hake.dat" for a path ending in /data/hake.dat.
    put("EFilenamei", QFileInfo(session_.data_file_name()).fileName());
    put("ETitle", QString::fromStdString(title_text(d.title)));
    put("EFilenamep", QFileInfo(session_.parameter_file_name()).fileName());
    put("Eclass_code", d.class_code == kAgeClasses ? "AGE" : "Length");
    put("Evpa_method", d.vpa_method == VpaMethod::cohort ? "Pope" : "Standard");
    put("Enum_classes", QString::number(d.num_classes));
    put("Enum_gears", QString::number(d.num_gears));
    put("Eclass_int", number_5_2(d.class_int));
    put("Elo_limit", number_5_2(d.lo_limit));
    // The last lower limit is derived, not stored: with lo_limit 10, class_int 2 and 5 classes it
    // is 10 + 4 × 2 = 18.
    put("Ehi_limit", number_5_2(d.lo_limit + (d.num_classes - 1) * d.class_int));
    put("Eplus_class", d.plus_class == kNoPlusClass ? "NO" : "YES");
}

}  // namespace qel
