/*
 * Builds the Y/R options dialog and checks its two texts only when OK is pressed. options() reads
 * the three button groups, casting each checked id to its enum, and parses the points with
 * user_count and the maximum factor with user_number. problem() gives the first reason for refusal
 * in a fixed order: points not whole, then maximum factor not a number, then whatever
 * check_ypr_options says of the whole set of options. accept() shows that reason and moves the
 * focus to the edit that faulty_edit() blames.
 */
#include "gui/ypr_options_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/radio_box.h"
#include "session/number_text.h"

namespace qel {

namespace {

// The starting text of the points edit.
const QString kStartPoints = QStringLiteral("200");
constexpr double kStartMaxFactor = 2;
// The analyses as ints, for use as button ids of the select group and in comparisons with
// checkedId().
constexpr int kReferencePoints = static_cast<int>(YprAnalysis::reference_points);
constexpr int kPoints = static_cast<int>(YprAnalysis::points);

}  // namespace

YprOptionsDialog::YprOptionsDialog(int num_gears, QWidget* parent)
    : QDialog(parent), num_gears_(num_gears) {
    setWindowTitle(tr("Choose Y/R Options"));

    weights_ = new QButtonGroup(this);
    weights_->setObjectName("RG_ibana");
    QGroupBox* weight_box = radio_box(tr("Computation of weight"),
                                      {tr("Mean weights computed for each class"),
                                       tr("Initial weights"), tr("Mean weights from current VPA")},
                                      weights_);
    QStringList factor_items = {tr("The factor affects all gears homogeneously"),
                                tr("The factor affects each gear independently")};
    // A third factor is offered only when the data set has exactly two gears.
    if (num_gears == 2) factor_items << tr("The factor varies inversely for the two gears");
    factors_ = new QButtonGroup(this);
    factors_->setObjectName("RG_ivf");
    factor_box_ = radio_box(tr("Factor of effort"), factor_items, factors_);
    factor_box_->setObjectName("RG_ivf");
    // The dialog keeps its size when the factor is not asked for.
    QSizePolicy keep = factor_box_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    factor_box_->setSizePolicy(keep);

    select_ = new QButtonGroup(this);
    select_->setObjectName("RG_IBAN");
    QGroupBox* select_box =
        radio_box(tr("Select"), {tr("Current F, maxima and F(0.1)"), tr("points")}, select_,
                  kReferencePoints);
    // button(kPoints) works only because the select buttons carry the YprAnalysis values as ids.
    // The points analysis is checked at the start, so the factor box starts visible.
    select_->button(kPoints)->setChecked(true);

    points_ = new QLineEdit(kStartPoints);
    points_->setObjectName("Enum_points");
    max_factor_ = new QLineEdit(number_text(kStartMaxFactor, general_format(15, 0)));
    max_factor_->setObjectName("Ephi");
    auto* edits = new QFormLayout;
    edits->addRow(tr("Number of points"), points_);
    edits->addRow(tr("Maximum factor"), max_factor_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &YprOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &YprOptionsDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(select_box);
    right->addLayout(edits);
    right->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(weight_box, 0, 0);
    grid->addWidget(factor_box_, 1, 0);
    grid->addLayout(right, 0, 1, 2, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // idClicked comes from clicks only, not from setChecked, so analysis_chosen is also called
    // once at the end of the constructor to match the checked button.
    connect(select_, &QButtonGroup::idClicked, this, &YprOptionsDialog::analysis_chosen);
    connect(points_, &QLineEdit::textChanged, this, &YprOptionsDialog::points_changed);
    // Turns the second button's text into "200 points" right from the start.
    points_changed();
    analysis_chosen();
}

void YprOptionsDialog::tell(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("QELwin"), text);
}

void YprOptionsDialog::analysis_chosen() {
    // The factor applies to the series of points only, so the box is hidden for the reference
    // points.
    factor_box_->setVisible(select_->checkedId() == kPoints);
}

void YprOptionsDialog::points_changed() {
    // The second analysis says how many points it gives.
    select_->button(kPoints)->setText(points_->text() + tr(" points"));
}

std::optional<YprOptions> YprOptionsDialog::options() const {
    // A number of points beyond the range of an int is refused by the check as too many.
    const std::optional<int> points = user_count(points_->text());
    const std::optional<long double> max_factor = user_number(max_factor_->text());
    // Nothing is returned unless both texts parse, whatever the buttons say.
    if (!points || !max_factor) return std::nullopt;
    YprOptions o;
    o.analysis = static_cast<YprAnalysis>(select_->checkedId());
    o.weights = static_cast<PerRecruitWeights>(weights_->checkedId());
    o.scaling = static_cast<EffortScaling>(factors_->checkedId());
    o.point_count = *points;
    o.max_factor = *max_factor;
    return o;
}

QString YprOptionsDialog::problem() const {
    // Points are checked first, so when both edits are bad the message names the points.
    if (!user_count(points_->text())) return QString(kPointsNotWhole);
    if (!user_number(max_factor_->text())) return QString(kMaxFactorNotNumber);
    // options() cannot be empty here, because both texts parsed on the lines above.
    return QString::fromStdString(check_ypr_options(*options(), num_gears_));
}

QLineEdit* YprOptionsDialog::faulty_edit() const {
    if (problem().isEmpty()) return nullptr;
    // To place the blame, check_ypr_options is run again on a probe that holds only the point
    // count, with every other field at its default.
    const std::optional<int> points = user_count(points_->text());
    YprOptions probe;
    probe.point_count = points.value_or(0);
    // With points "abc" the points edit is chosen. With a valid count that the probe accepts, the
    // maximum factor edit is chosen.
    return !points || !check_ypr_options(probe, num_gears_).empty() ? points_ : max_factor_;
}

void YprOptionsDialog::accept() {
    const QString why = problem();
    if (why.isEmpty()) {
        QDialog::accept();
        return;
    }
    // On refusal the dialog stays open, and the selected text is replaced by whatever is typed
    // next.
    tell(why);
    if (QLineEdit* edit = faulty_edit()) {
        edit->setFocus();
        edit->selectAll();
    }
}

}  // namespace qel
