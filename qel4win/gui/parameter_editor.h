// The parameter editor: growth and length-weight parameters, terminal F, the catch
// conversion, the total catch in weight and the gear values on the "Header" page, and
// maturity and natural mortality by class on the second page. Every accepted value goes
// into the data set as it is typed and is announced with modified(); the editor follows
// the data set when something else changes it. With no data file read it makes the
// arrays, asking for the numbers of gears and classes when they are not known.
#pragma once

#include "gui/data_set_editor.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace qel {

class ParameterEditor : public DataSetEditor {
    Q_OBJECT
  public:
    ParameterEditor(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // The fields are field("ELinf"), "Ek", "Et0", "Ea", "Eb", "EFterm" and
    // "Ebiomassa_total"; the conversion is "RGProp" (Number 0, Weight 1), the label of the
    // total catch "Lbiomassa_total", the grids of the gears and of the classes
    // "StringGrid1" and "StringGrid2".

    // Room for the whole of the first page, and no less than 349 x 447.
    QSize sizeHint() const override;

  signals:
    // A value was changed in this editor.
    void modified();

  private:
    // The two pages and what their fields and cells do.
    void build();
    QLineEdit* new_field(const char* name);
    // Growth, length-weight relationship and terminal F above the proportions.
    QWidget* header_page();
    QGroupBox* growth_box();
    QGroupBox* length_weight_box();
    // The conversion, the total catch in weight and the gear values.
    QGroupBox* proportions_box();
    // Maturity and natural mortality by class.
    QWidget* classes_page();
    // Typed cells go into the data set.
    void edit_grid_cells();
    // A field left without a number keeps the first page in view.
    void keep_refused_field_in_view();
    // The arrays the editor needs, made when no data file was read.
    void make_arrays();
    void refresh() override;
    void fill_gear_grid();
    void fill_class_grid();
    void conversion_chosen(int mode);
    void show_conversion(int mode);
    void field_typed(QLineEdit* edit);
    // The gear values in use: the percentages while a total catch is given, else the
    // raising factors.
    static Vector& gear_values(AssessmentData& d);
    static const Vector& gear_values(const AssessmentData& d);

    QButtonGroup* conversion_ = nullptr;
    QLabel* total_catch_label_ = nullptr;
    NumberGrid* gear_grid_ = nullptr;
    NumberGrid* class_grid_ = nullptr;
    bool opening_ = true;  // until the editor has shown the data set once
};

}  // namespace qel
