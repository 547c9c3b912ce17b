// The two assistants of the transition window, shown modally.
//
// The parameters assistant finds A and B of a Beverton and Holt or Ricker model from one
// characteristic the user gives, the model recruiting 1 at S*, and draws the curve R(S).
// The variance assistant shows, for a variance of the lognormal recruitment multiplier,
// the mean curve with its 95% limits and the factors of the limits, the mode and the
// median. Each keeps what its last Try found (or, for the variance, the last value
// accepted); the transition window takes it when the assistant closes with OK.
#pragma once

#include <QDialog>
#include <optional>

#include "analyses/stock_recruitment_assistants.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qel {

class Prompter;
class SeriesChart;

class ParametersAssistant : public QDialog {
    Q_OBJECT
  public:
    ParametersAssistant(const ParametersAssistantSetup& setup, Prompter& prompter,
                        QWidget* parent = nullptr);

    // The model line is "StaticText1", the choice "RG1", the value "Evalor", the OK button
    // "Bok_", the chart "Chart1".

    // Checks the value, finds A and B and draws the curve through (S*, 1).
    void try_value();
    // A and B of the last Try; nothing before one.
    const std::optional<ModelParameters>& result() const { return result_; }

  private:
    // The value typed, when it is accepted for the chosen item; else tells why.
    std::optional<long double> accepted_value();

    ParametersAssistantSetup setup_;
    Prompter& prompter_;
    QLabel* model_line_;
    QButtonGroup* items_;
    QLineEdit* value_;
    QPushButton* try_;
    QPushButton* ok_;
    SeriesChart* chart_;
    std::optional<ModelParameters> result_;
};

class VarianceAssistant : public QDialog {
    Q_OBJECT
  public:
    // Draws around the mean recruitment of `model` with `parameters`, for S up to 2·S*.
    VarianceAssistant(RecruitModel model, const ModelParameters& parameters, long double S_star,
                      Prompter& prompter, QWidget* parent = nullptr);

    // The value is "Evalor", the OK button "Bokey", the result line "StaticText2", the
    // chart "Chart1".

    // Checks the variance, draws the curves and shows the factors.
    void try_value();
    // The variance last accepted; nothing before one.
    const std::optional<long double>& result() const { return result_; }

    // OK takes the variance typed, when there is one and it is accepted.
    void accept() override;

  private:
    std::optional<long double> accepted_value();

    RecruitModel model_;
    ModelParameters parameters_;
    long double S_star_;
    Prompter& prompter_;
    QLineEdit* value_;
    QPushButton* try_;
    QPushButton* ok_;
    QLabel* result_line_;
    SeriesChart* chart_;
    std::optional<long double> result_;
};

}  // namespace qel
