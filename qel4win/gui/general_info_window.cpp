#include "general_info_window.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "grid.h"

namespace qel {

namespace {

// A read-only field that shows its text in capitals.
class CapitalsEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    void set(const QString& text) { setText(text.toUpper()); }
};

void set_field(QLineEdit* edit, const QString& text) {
    if (auto* caps = dynamic_cast<CapitalsEdit*>(edit))
        caps->set(text);
    else
        edit->setText(text);
    edit->setCursorPosition(0);  // show the start of a long text
}

}  // namespace

GeneralInfoWindow::GeneralInfoWindow(const AssessmentData& data,
                                     std::function<GeneralInfoFacts()> facts, QWidget* parent)
    : QWidget(parent), data_(data), facts_(std::move(facts)) {
    setWindowTitle(tr("General Information"));
    auto* layout = new QVBoxLayout(this);
    auto group = [&] {
        auto* box = new QGroupBox;
        auto* form = new QFormLayout(box);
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
    refresh();
}

QLineEdit* GeneralInfoWindow::add_field(QFormLayout* layout, const QString& label,
                                        const QString& name, bool capitals) {
    QLineEdit* edit = capitals ? new CapitalsEdit : new QLineEdit;
    edit->setObjectName(name);
    edit->setEnabled(false);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMinimumWidth(220);
    layout->addRow(label, edit);
    return edit;
}

QString GeneralInfoWindow::field(const QString& name) const {
    const auto* edit = findChild<QLineEdit*>(name);
    return edit ? edit->text() : QString();
}

void GeneralInfoWindow::refresh() {
    const GeneralInfoFacts facts = facts_();
    const auto put = [this](const char* name, const QString& text) {
        set_field(findChild<QLineEdit*>(name), text);
    };
    put("EFilenamei", QFileInfo(facts.data_file).fileName());
    put("ETitle", QString::fromStdString(data_.title));
    put("EFilenamep", QFileInfo(facts.parameter_file).fileName());
    put("Eclass_code", data_.class_code == kAgeClasses ? "AGE" : "Length");
    put("Evpa_method", data_.vpa_method == VpaMethod::cohort ? "Pope" : "Standard");
    put("Enum_classes", QString::number(data_.num_classes));
    put("Enum_gears", QString::number(data_.num_gears));
    put("Eclass_int", number(data_.class_int, 5, 2));
    put("Elo_limit", number(data_.lo_limit, 5, 2));
    put("Ehi_limit", number(data_.lo_limit + (data_.num_classes - 1) * data_.class_int, 5, 2));
    put("Eplus_class", data_.plus_class == kNoPlusClass ? "NO" : "YES");
}

}  // namespace qel
