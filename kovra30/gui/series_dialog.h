// The series-selection dialog (dialog 137): which age-structured and biomass series
// enter the model, the plus groups, the catch windows, the mean F and Z ages, lambda,
// the reference age and the retrospective runs. Every control carries its resource id
// as its object name.
//
// The dialog has no Cancel: Escape and the close box do nothing, and OK ends it only
// when its values make a model; otherwise it says what is wrong and stays.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "import/series_selection.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;

namespace kovra::kit {
class DialogUnits;
}

namespace kovra::lowestoft {

class SeriesDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SeriesDialog(SeriesDialogSetup setup, QWidget* parent = nullptr);

    // The settings the fields hold now; a lambda that is not a number reads as NaN.
    SeriesSettings settings() const;

    // Shows the dialog until OK with settings that make a model, and returns them.
    static SeriesSettings ask(const SeriesDialogSetup& setup, QWidget* parent);

  public slots:
    void accept() override;
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab also scrolls the control it goes to into view, where the dialog scrolls.
    bool focusNextPrevChild(bool next) override;
    // Opens centred (see kit::centre_on_owner).
    void showEvent(QShowEvent* event) override;

  private:
    // The groups of fields, each with its frame, labels and controls.
    void add_tuning_series(const kit::DialogUnits& du);
    void add_biomass_series(const kit::DialogUnits& du);
    void add_mean_f_ages(const kit::DialogUnits& du);
    void add_catch_years(const kit::DialogUnits& du);
    void add_catch_ages(const kit::DialogUnits& du);
    void add_smoothing(const kit::DialogUnits& du);
    void add_reference_age(const kit::DialogUnits& du);
    void add_retrospective(const kit::DialogUnits& du);
    void add_message_and_ok(const kit::DialogUnits& du);
    // A spin box of the groups at the right, with its label on its left.
    struct RangeField {
        int label_id;
        const char* text;
        int spin_id;
        int top;                     // in dialog units
        const char* name = nullptr;  // in messages, where not the label's text
    };
    QSpinBox* labelled_spin(const kit::DialogUnits& du, const RangeField& field, IntRange range,
                            int value);
    // Takes the size of its page, or as much of it as its owner's screen has room for.
    void fit_to_screen();
    // Scrolls the page so that all of `control` shows, where the dialog scrolls.
    void bring_into_view(const QWidget* control);
    // Says in the message area why OK did not end the dialog, and takes the user to the
    // field at fault, where there is one.
    void refuse(const QString& why, QWidget* field);

    SeriesDialogSetup setup_;
    QWidget* page_ = nullptr;  // holds every control
    QScrollArea* scroll_ = nullptr;
    std::vector<QCheckBox*> series_boxes_, plus_group_boxes_, biomass_boxes_;
    QSpinBox *mean_f_first_ = nullptr, *mean_f_last_ = nullptr;
    QSpinBox *catch_first_year_ = nullptr, *catch_last_year_ = nullptr;
    QSpinBox *catch_first_age_ = nullptr, *catch_last_age_ = nullptr;
    QSpinBox* ref_age_ = nullptr;
    std::vector<QSpinBox*> number_fields_;  // the spin boxes above, in the tab order
    QCheckBox *catch_plus_group_ = nullptr, *run_retro_ = nullptr;
    QLineEdit* lambda_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
};

// Lambda as the dialog shows it: five significant digits (1 as 1.0000).
QString lambda_text(double lambda);

}  // namespace kovra::lowestoft
