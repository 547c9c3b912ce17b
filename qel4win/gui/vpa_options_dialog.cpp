/*
 * Keeps a VpaOptions value in step with the dialog's controls: a spin box gives the precision as a
 * power of ten, a radio group gives the plus-class method, and an edit gives the number of younger
 * ages, shown only for the "average" method. Each accepted user change updates options_, emits
 * status_changed for status slot 2 (precision) or 3 (younger ages), and then options_changed with
 * the whole value. set_options loads a value under quiet_, so neither the spin box nor the edit
 * reports that load back as a user change.
 */
#include "gui/vpa_options_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "dataset/number_format.h"
#include "gui/help_topics.h"
#include "gui/help_viewer.h"
#include "gui/radio_box.h"
#include "session/number_text.h"

namespace qel {

namespace {

// The spin box's range is the same as these bounds. The start exponent 12 gives a precision of
// 1e-12.
constexpr int kLowestExponent = 0;
constexpr int kHighestExponent = 20;
constexpr int kStartExponent = 12;
const QString kStartYoungerAges = QStringLiteral("3");

// 10^-s, the nearest long double to it: 10^s is exact up to s = 20.
long double precision_of(int exponent) {
    // Builds 10^exponent by repeated multiplication, then divides once. For example, exponent 3
    // gives 1000 and then 1/1000.
    long double ten_power = 1;
    for (int i = 0; i < exponent; ++i) ten_power *= 10;
    return 1.0L / ten_power;
}

// The number of younger ages of a text: a whole number from 0 up that an int holds.
std::optional<int> younger_ages_of(const QString& text) {
    bool ok = false;
    // toInt fails on text that is not a whole number and on values outside the int range. "-2"
    // converts, but the check below refuses it.
    const int ages = text.toInt(&ok);
    if (!ok || ages < 0) return std::nullopt;
    return ages;
}

// Why a younger-ages text is refused: a negative number is too small, a whole number
// beyond the range of an int too large, any other text no whole number.
QString younger_ages_refusal(const QString& text, int in_force) {
    QString digits = text.trimmed();
    // A leading plus sign is dropped before user_count reads the digits, so "+5" is judged like
    // "5".
    if (digits.startsWith(QLatin1Char('+'))) digits.remove(0, 1);
    const std::optional<int> whole = user_count(digits);
    QString why = VpaOptionsDialog::tr("is not a whole number");
    // A count that reads as the largest int is reported as too large.
    if (whole == std::numeric_limits<int>::max())
        why = VpaOptionsDialog::tr("is too large (the largest is %1)").arg(*whole);
    else if (whole && *whole < 0)
        why = VpaOptionsDialog::tr("is too small (the smallest is 0)");
    return VpaOptionsDialog::tr("\"%1\" %2: the number of younger ages stays %3.")
        .arg(text, why)
        .arg(in_force);
}

int exponent_of(long double precision) {
    if (!(precision > 0) || !std::isfinite(precision)) return kStartExponent;
    // Rounds minus log10 of the precision to the nearest exponent. For example, 1e-7 gives 7, and
    // 1e-25 clamps to 20. Zero, negative, NaN or infinite precisions fall back to 12.
    const long exponent = std::lround(-std::log10(precision));
    return static_cast<int>(std::clamp<long>(exponent, kLowestExponent, kHighestExponent));
}

}  // namespace

VpaOptionsDialog::VpaOptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("VPA options"));

    auto* precision_label = new QLabel(tr("Change VPA precision 1.0e-"));
    spin_ = new QSpinBox;
    spin_->setObjectName("SpinEdit1");
    spin_->setRange(kLowestExponent, kHighestExponent);
    spin_->setSingleStep(1);
    precision_label->setBuddy(spin_);
    auto* precision_row = new QHBoxLayout;
    precision_row->addWidget(precision_label);
    precision_row->addWidget(spin_);
    precision_row->addStretch();

    // The methods in the order of their codes, from kPlusTraditional.
    methods_ = new QButtonGroup(this);
    methods_->setObjectName("RadioGroup1");
    QGroupBox* method_box =
        radio_box(tr("Method for plus class"),
                  {tr("Traditional QEL"), tr("\"ignore\" method"), tr("\"average\" method")},
                  methods_, kPlusTraditional);
    // The younger-ages row is appended inside the method group box, below its radio buttons.
    auto* method_layout = static_cast<QBoxLayout*>(method_box->layout());

    younger_label_ = new QLabel(tr("Number of younger ages"));
    younger_label_->setObjectName("Label1");
    younger_edit_ = new QLineEdit(kStartYoungerAges);
    younger_edit_->setObjectName("Edit1");
    younger_edit_->setMaximumWidth(60);
    younger_label_->setBuddy(younger_edit_);
    auto* younger_row = new QHBoxLayout;
    younger_row->addSpacing(20);
    younger_row->addWidget(younger_label_);
    younger_row->addWidget(younger_edit_);
    younger_row->addStretch();
    method_layout->addLayout(younger_row);
    // The row keeps its room while hidden, so the dialog keeps its size.
    for (QWidget* widget :
         {static_cast<QWidget*>(younger_label_), static_cast<QWidget*>(younger_edit_)}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    // Hidden at first, because the starting method is the traditional one.
    show_younger_ages(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    buttons->button(QDialogButtonBox::Help)->setText(tr("&Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &VpaOptionsDialog::show_help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(precision_row);
    layout->addWidget(method_box);
    layout->addStretch();
    layout->addWidget(buttons);
    // The dialog never grows or shrinks, and it is at least 269 by 266 pixels.
    setFixedSize(layout->sizeHint().expandedTo(QSize(269, 266)));

    connect(spin_, &QSpinBox::valueChanged, this, &VpaOptionsDialog::precision_changed);
    connect(methods_, &QButtonGroup::idClicked, this, &VpaOptionsDialog::method_chosen);
    connect(younger_edit_, &QLineEdit::textChanged, this, &VpaOptionsDialog::younger_ages_edited);
    connect(younger_edit_, &QLineEdit::editingFinished, this,
            &VpaOptionsDialog::younger_ages_finished);
    // Closing the dialog in any way puts the last accepted number back in place of invalid text
    // left in the edit.
    connect(this, &QDialog::finished, this, &VpaOptionsDialog::younger_ages_finished);

    // This fires precision_changed while no outside connection exists yet. The next line sets the
    // same precision explicitly.
    spin_->setValue(kStartExponent);
    options_.precision = precision_of(kStartExponent);
}

void VpaOptionsDialog::set_options(const VpaOptions& options) {
    // quiet_ is restored when the method returns.
    const QScopedValueRollback quiet(quiet_, true);
    options_ = options;
    spin_->setValue(exponent_of(options.precision));
    // A plus_method with no matching button leaves the checked button as it was.
    if (QAbstractButton* button = methods_->button(options.plus_method)) button->setChecked(true);
    show_younger_ages(options.plus_method == kPlusAverage);
    // For the other methods the edit keeps whatever text it had.
    if (options.plus_method == kPlusAverage)
        younger_edit_->setText(QString::number(options.younger_ages));
}

QString VpaOptionsDialog::precision_status(long double precision) {
    return QStringLiteral("VPA Precision set to ") +
           QString::fromStdString(one_digit_scientific_text(precision));
}

QString VpaOptionsDialog::younger_ages_status(const VpaOptions& options) {
    // The status is empty unless the "average" method is in force.
    return options.plus_method == kPlusAverage ? QString::number(options.younger_ages) : QString();
}

void VpaOptionsDialog::tell(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("QELwin"), text);
}

void VpaOptionsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        show_help();
        return;
    }
    QDialog::keyPressEvent(event);
}

void VpaOptionsDialog::precision_changed(int exponent) {
    // Changes made by set_options are not echoed back as user edits.
    if (quiet_) return;
    options_.precision = precision_of(exponent);
    emit status_changed(2, precision_status(options_.precision));
    changed();
}

void VpaOptionsDialog::method_chosen(int method) {
    options_.plus_method = static_cast<PlusMethod>(method);
    show_younger_ages(method == kPlusAverage);
    if (method == kPlusAverage) {
        // If the edit's text is not valid, the younger ages accepted earlier remain in force.
        if (const auto ages = younger_ages_of(younger_edit_->text())) options_.younger_ages = *ages;
    }
    emit status_changed(3, younger_ages_status(options_));
    changed();
}

void VpaOptionsDialog::younger_ages_edited(const QString& text) {
    if (quiet_) return;
    const auto ages = younger_ages_of(text);
    if (!ages) {
        // An empty field or a lone minus sign is a number still being typed.
        if (!text.isEmpty() && text != QLatin1String("-"))
            tell(younger_ages_refusal(text, options_.younger_ages));
        return;
    }
    // Only an accepted number changes the options and the status.
    options_.younger_ages = *ages;
    emit status_changed(3, younger_ages_status(options_));
    changed();
}

void VpaOptionsDialog::younger_ages_finished() {
    // Nothing is done when the text is valid or the edit is hidden. Otherwise the last accepted
    // number is restored: after typing "x" over "3", for example, the edit shows "3" again.
    if (younger_ages_of(younger_edit_->text()) || !younger_edit_->isVisibleTo(this)) return;
    // Quiet, so the restored text is not treated as a new edit and does not emit options_changed.
    const QScopedValueRollback quiet(quiet_, true);
    younger_edit_->setText(QString::number(options_.younger_ages));
}

void VpaOptionsDialog::show_younger_ages(bool visible) {
    younger_label_->setVisible(visible);
    younger_edit_->setVisible(visible);
}

void VpaOptionsDialog::changed() {
    // Listeners always receive the whole options value, whichever control changed.
    emit options_changed(options_);
}

void VpaOptionsDialog::show_help() {
    HelpViewer::show_topic(QLatin1String(help::kOptionsTopic));
}

}  // namespace qel
