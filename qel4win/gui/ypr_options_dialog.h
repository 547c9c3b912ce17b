// "Choose Y/R Options": the options of a yield-per-recruit analysis. It opens with the
// mean weights computed for each class, the factor on all gears, a series of 200 points
// and a maximum factor of 2. OK is refused, with the reason, while the number of points
// or the maximum factor make no analysis; Cancel always closes.
#pragma once

#include <QDialog>
#include <optional>

#include "analyses/yield_per_recruit.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

namespace qel {

class YprOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // For a data set of `num_gears` gears: the factor that varies inversely is offered for
    // two gears only.
    explicit YprOptionsDialog(int num_gears, QWidget* parent = nullptr);

    // The options as the controls give them; nothing while an edit holds no number.
    std::optional<YprOptions> options() const;
    // Why OK is refused, or an empty text.
    QString problem() const;

    // The controls are named "RG_ibana" (weights), "RG_ivf" (the factor's buttons and
    // their box), "RG_IBAN" (the analysis), "Enum_points" and "Ephi".

    void accept() override;

  private:
    // The edit whose text makes no analysis, or none.
    QLineEdit* faulty_edit() const;
    void analysis_chosen();
    void points_changed();
    // A warning box over the dialog: why OK is refused.
    void tell(const QString& text);

    int num_gears_;
    QButtonGroup* weights_ = nullptr;
    QButtonGroup* factors_ = nullptr;
    QGroupBox* factor_box_ = nullptr;
    QButtonGroup* select_ = nullptr;
    QLineEdit* points_ = nullptr;
    QLineEdit* max_factor_ = nullptr;
};

// Why OK is refused while an edit holds no number.
inline constexpr const char* kPointsNotWhole = "The number of points must be a whole number";
inline constexpr const char* kMaxFactorNotNumber = "The maximum factor must be a number";

}  // namespace qel
