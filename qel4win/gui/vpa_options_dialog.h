// The VPA options: the precision of the solver that finds each class's fishing
// mortality, and how the plus class is treated. Every change takes effect at once and
// is announced; there is no Cancel, and closing the dialog keeps what was changed. The
// dialog is made once and kept for the whole run, so it shows the options last set.
#pragma once

#include <QDialog>

#include "dataset/assessment_data.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace qel {

struct VpaOptions {
    long double precision = kDefaultVpaPrecision;  // 10^-s for s = 0..20
    PlusMethod plus_method = kPlusTraditional;     // traditional, "ignore" or "average"
    int younger_ages = 0;                          // younger ages of the "average" method
};

class VpaOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // Precision 1.0e-12 and the traditional method; the younger-ages field reads 3.
    explicit VpaOptionsDialog(QWidget* parent = nullptr);

    // Shows the options of a data set whose settings were changed elsewhere; announces
    // nothing. A precision is shown as the nearest power of ten in the spin's range.
    void set_options(const VpaOptions& options);

    // Status texts: of panel 2 for a precision ("VPA Precision set to 1E-12"), of panel 3
    // for the younger ages of the "average" method (empty for the other methods).
    static QString precision_status(long double precision);
    static QString younger_ages_status(const VpaOptions& options);

    // The precision's spin is named "SpinEdit1", the methods "RadioGroup1", the younger
    // ages' edit "Edit1" and its label "Label1".

  signals:
    // After every change of an option, with all of them as they now stand.
    void options_changed(const VpaOptions& options);
    // A new text for status panel 2 (precision) or 3 (younger ages) of the main window.
    void status_changed(int panel, const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void precision_changed(int exponent);
    void method_chosen(int method);
    void younger_ages_edited(const QString& text);
    // Leaving the field with a text that was refused puts the value in force back.
    void younger_ages_finished();
    void show_younger_ages(bool visible);
    void changed();
    static void show_help();
    // A warning box over the dialog: the refusal of a younger-ages text.
    void tell(const QString& text);

    VpaOptions options_;
    bool quiet_ = false;  // while set_options fills the controls
    QSpinBox* spin_ = nullptr;
    QButtonGroup* methods_ = nullptr;
    QLabel* younger_label_ = nullptr;
    QLineEdit* younger_edit_ = nullptr;
};

}  // namespace qel

Q_DECLARE_METATYPE(qel::VpaOptions)
