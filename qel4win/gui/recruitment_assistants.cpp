/*
 * Builds the two modal assistants and drives them. Each pairs a value edit with a Try button
 * (Return in the edit does the same) and a chart. The chart is redrawn on each Try whose value
 * passes and whose curves compute. accepted_value() parses the text with the user's number
 * conventions and lets the analysis code name any problem. If there is one, it shows it through
 * the Prompter and reselects the text. A failure in computing the curves is told as a failed
 * command before the chart is cleared.
 */
#include "gui/recruitment_assistants.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "gui/prompter.h"
#include "gui/radio_box.h"
#include "gui/series_chart.h"
#include "session/number_text.h"

namespace qel {

namespace {

// Curves in red, the parameters assistant's point in blue, and the variance limits drawn dashed in
// this third colour.
const QColor kCurveColour(Qt::red);
const QColor kPointColour(Qt::blue);
const QColor kLimitColour(0, 128, 255);

// A chart with the titles "S" and "R" on its axes.
SeriesChart* recruitment_chart(bool legend) {
    auto* chart = new SeriesChart;
    chart->x_axis()->setTitleText("S");
    chart->y_axis()->setTitleText("R");
    // Only the variance assistant passes true, to label its mean and limit lines.
    chart->chart()->legend()->setVisible(legend);
    return chart;
}

// The value edit, its label and the Try button in a row.
QWidget* value_row(QLineEdit* value, QPushButton* try_button) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // No margins, so the row lines up with the other contents of the box or layout that receives
    // it.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QObject::tr("value"));
    label->setBuddy(value);
    layout->addWidget(label);
    layout->addWidget(value);
    layout->addWidget(try_button);
    // The stretch keeps label, edit and button at their natural widths as the row widens.
    layout->addStretch();
    return row;
}

}  // namespace

// Parameters assistant ------------------------------------------------------------

ParametersAssistant::ParametersAssistant(const ParametersAssistantSetup& setup, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent),
      setup_(setup),
      prompter_(prompter),
      model_line_(new QLabel(QString::fromStdString(setup.model_line))),
      items_(new QButtonGroup(this)),
      value_(new QLineEdit),
      try_(new QPushButton(tr("&Try"))),
      ok_(new QPushButton(tr("&OK"))),
      chart_(recruitment_chart(false)) {
    // Fixed object names, as listed in the header, so these widgets can be found by name.
    model_line_->setObjectName("StaticText1");
    items_->setObjectName("RG1");
    value_->setObjectName("Evalor");
    ok_->setObjectName("Bok_");
    chart_->setObjectName("Chart1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(model_line_);
    chart_->setMinimumHeight(198);
    // Stretch factor 1 gives the chart all extra height when the dialog grows.
    layout->addWidget(chart_, 1);

    QStringList texts;
    for (const std::string& text : setup.item_texts) texts << QString::fromStdString(text);
    // radio_box gives the items ids 0, 1, … in the order of setup.item_texts and checks the first.
    // checkedId() is then used as an index into setup.items.
    QGroupBox* choice = radio_box(tr("Select one parameter and enter its value"), texts, items_);
    choice->layout()->addWidget(value_row(value_, try_));
    layout->addWidget(choice);
    layout->addWidget(ok_, 0, Qt::AlignRight);

    // Neither button is auto-default, so Return in the edit only emits returnPressed (a Try) and
    // does not also press OK and close the dialog.
    try_->setAutoDefault(false);
    ok_->setAutoDefault(false);
    connect(try_, &QPushButton::clicked, this, &ParametersAssistant::try_value);
    connect(value_, &QLineEdit::returnPressed, this, &ParametersAssistant::try_value);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    resize(518, 466);
    value_->setFocus();
}

std::optional<long double> ParametersAssistant::accepted_value() {
    // user_number gives nullopt for text that is no number. That case, like having no item checked
    // (checkedId() -1), keeps the problem kEnterNumericValue.
    const std::optional<long double> v = user_number(value_->text());
    const int item = items_->checkedId();
    std::string problem = kEnterNumericValue;
    if (v && item >= 0)
        problem =
            check_characteristic_value(setup_.items.at(static_cast<std::size_t>(item)), *v,
                                       setup_.min_slope, user_number_conventions().decimal_point);
    if (problem.empty()) return v;
    prompter_.information(QString::fromStdString(problem));
    // Focus and selection leave the typed text ready to be replaced on the next attempt.
    value_->setFocus();
    value_->selectAll();
    return std::nullopt;
}

void ParametersAssistant::try_value() {
    const std::optional<long double> v = accepted_value();
    if (!v) return;
    const Characteristic item = setup_.items.at(static_cast<std::size_t>(items_->checkedId()));
    try {
        // A and B come from the chosen characteristic and value, with the model recruiting 1 at
        // S*. Both calls run before the chart is cleared, so a throw leaves the old curve and
        // result_.
        const ModelParameters p = model_parameters(setup_.model, item, *v, setup_.S_star);
        const ParametersCurve c = parameters_curve(setup_.model, p, setup_.S_star);
        chart_->clear();
        QPen pen(kCurveColour);
        pen.setWidth(1);
        chart_->add_line(c.curve, &pen);
        chart_->add_points(c.point, kPointColour, 7);
        chart_->set_ranges(0, static_cast<qreal>(c.axis_max));
        // result_ changes only after drawing succeeded.
        result_ = p;
    } catch (const std::exception& e) {
        // An Outcome with one failure notice naming the assistant, shown through tell().
        prompter_.tell({false, {failure_notice(e, tr("the parameters assistant"))}, false});
    }
}

// Variance assistant --------------------------------------------------------------

VarianceAssistant::VarianceAssistant(RecruitModel model, const ModelParameters& parameters,
                                     long double S_star, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      model_(model),
      parameters_(parameters),
      S_star_(S_star),
      prompter_(prompter),
      value_(new QLineEdit),
      try_(new QPushButton(tr("&Try"))),
      ok_(new QPushButton(tr("&OK"))),
      result_line_(new QLabel),
      chart_(recruitment_chart(true)) {
    value_->setObjectName("Evalor");
    ok_->setObjectName("Bokey");
    result_line_->setObjectName("StaticText2");
    chart_->setObjectName("Chart1");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf8("Stochastic Analysis. R(S)= f(S) * Exp(\u00b5)"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    chart_->setMinimumHeight(184);
    layout->addWidget(chart_, 1);
    auto* controls = new QHBoxLayout;
    controls->addWidget(value_row(value_, try_));
    controls->addStretch();
    controls->addWidget(ok_);
    layout->addLayout(controls);
    layout->addWidget(result_line_);

    try_->setAutoDefault(false);
    ok_->setAutoDefault(false);
    connect(try_, &QPushButton::clicked, this, &VarianceAssistant::try_value);
    connect(value_, &QLineEdit::returnPressed, this, &VarianceAssistant::try_value);
    // OK goes to the overridden accept(), which checks any typed value first. In the parameters
    // assistant, OK calls QDialog::accept directly.
    connect(ok_, &QPushButton::clicked, this, &VarianceAssistant::accept);
    resize(555, 346);
    value_->setFocus();
}

std::optional<long double> VarianceAssistant::accepted_value() {
    const std::optional<long double> v = user_number(value_->text());
    const std::string problem = v ? check_variance_value(*v) : kEnterNumericValue;
    if (problem.empty()) return v;
    prompter_.information(QString::fromStdString(problem));
    value_->setFocus();
    value_->selectAll();
    return std::nullopt;
}

void VarianceAssistant::try_value() {
    const std::optional<long double> V = accepted_value();
    if (!V) return;
    // The variance is kept as soon as it is accepted, before the curves are computed, so result()
    // holds it even when drawing fails.
    result_ = V;
    try {
        // Computed before anything is cleared, so a throw leaves the previous chart and result
        // line.
        const VarianceCurves c = variance_curves(model_, parameters_, S_star_, *V);
        chart_->clear();
        result_line_->clear();
        QPen mean(kCurveColour);
        mean.setWidth(1);
        chart_->add_line(c.mean, &mean);
        QPen limit(kLimitColour);
        limit.setWidth(1);
        limit.setStyle(Qt::DashLine);
        // The lower and upper limits share the one dashed pen.
        chart_->add_line(c.lower, &limit);
        chart_->add_line(c.upper, &limit);
        chart_->set_ranges(0, static_cast<qreal>(c.axis_max));
        const NumberConventions conventions = user_number_conventions();
        result_line_->setText(QString::fromStdString(variance_result_line(
            variance_factors(*V), conventions.decimal_point, conventions.group_separator)));
        // After a successful Try, focus moves to OK. After a rejected value it stays in the edit.
        ok_->setFocus();
    } catch (const std::exception& e) {
        prompter_.tell({false, {failure_notice(e, tr("the variance assistant"))}, false});
    }
}

void VarianceAssistant::accept() {
    // A blank edit closes with whatever result_ already holds, possibly nothing. Typed text must
    // pass the check, or the dialog stays open.
    if (!value_->text().trimmed().isEmpty()) {
        const std::optional<long double> V = accepted_value();
        if (!V) return;
        // A value typed but not tried is still taken, without being drawn.
        result_ = V;
    }
    QDialog::accept();
}

}  // namespace qel
