#include "series_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/kit/dialog_layout.h"
#include "gui/kit/placement.h"
#include "import/import_limits.h"

namespace kovra::lowestoft {
namespace {

constexpr int kSeriesRows = 10;
constexpr int kBiomassBoxes = 10;

using kit::DialogUnits;
using kit::place;

// A spin box that keeps the text the user typed until it is a value of its range. Qt's
// own puts the last value back when the focus leaves it or on Enter, so that OK, which
// takes the focus when clicked, would take a value the field no longer showed when the
// user pressed it; here OK sees the text as typed, and refuses it.
class TypedSpinBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !hasAcceptableInput()) {
            event->ignore();  // on to the dialog, whose default button is OK
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        if (hasAcceptableInput()) {
            QSpinBox::focusOutEvent(event);
            return;
        }
        QCoreApplication::sendEvent(lineEdit(), event);  // the caret goes
        QWidget::focusOutEvent(event);
    }
};

// A number field named for the messages about it (and for screen readers).
QSpinBox* spin(QWidget* parent, int id, const QRect& geometry, const QString& name, IntRange range,
               int value) {
    auto* box = place(new TypedSpinBox(parent), id, geometry);
    box->setAccessibleName(name);
    box->setRange(range.lo, range.hi);
    box->setValue(value);
    return box;
}

// The check box of a series: its name as it stands in the file, or "No series" and
// disabled where there is no series for the box.
QCheckBox* series_box(QWidget* parent, int id, const QRect& geometry, const std::string* name,
                      bool selected) {
    auto* box = place(new QCheckBox(parent), id, geometry);
    const QString text = name ? QString::fromStdString(*name) : QStringLiteral("No series");
    // A "&" in a name is part of it, not the mark of an access key.
    QString shown = text;
    box->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setChecked(name && selected);
    box->setEnabled(name != nullptr);
    box->setToolTip(text);
    return box;
}

// A text that labels a field.
void label(QWidget* parent, int id, const char* text, const QRect& geometry) {
    place(new QLabel(QString::fromUtf8(text), parent), id, geometry);
}

// Resource id of the plus-group box of series i (1 to 30): the "+ gp" headings of the
// second and third columns take ids 1154 and 1175.
int plus_group_id(int i) {
    return i <= kSeriesRows ? 1143 + i : 1144 + i;
}

}  // namespace

QString lambda_text(double lambda) {
    constexpr int kSignificant = 5, kMostDecimals = 10;
    if (!std::isfinite(lambda) || lambda == 0)
        return QString::number(lambda, 'f', kSignificant - 1);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(lambda))));
    return QString::number(lambda, 'f', std::clamp(kSignificant - 1 - exponent, 0, kMostDecimals));
}

SeriesDialog::SeriesDialog(SeriesDialogSetup setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint),
      setup_(std::move(setup)) {
    setWindowTitle(QStringLiteral("KOVRA 3.0: Series selection"));
    setModal(true);
    const DialogUnits du(font());
    // The controls stand on a page of the dialog's own size, which scrolls where the
    // screen has no room for it.
    page_ = new QWidget;
    page_->setFixedSize(du.rect(0, 0, 590, 279).size());
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);  // no stop of Tab's of its own
    scroll_->setWidget(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // The groups in the order of the dialog's tab order.
    add_tuning_series(du);
    add_biomass_series(du);
    add_mean_f_ages(du);
    add_catch_years(du);
    add_catch_ages(du);
    add_smoothing(du);
    add_reference_age(du);
    add_retrospective(du);
    add_message_and_ok(du);
    fit_to_screen();
}

void SeriesDialog::fit_to_screen() {
    const QSize page = page_->size(), room = kit::room_on_screen(*this);
    if (room.isEmpty()) return setFixedSize(page);
    // A scroll bar takes room from the other direction, which may then need one too.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    bool across = page.width() > room.width();
    const bool down = page.height() + (across ? bar : 0) > room.height();
    across = across || page.width() + (down ? bar : 0) > room.width();
    setFixedSize(std::min(page.width() + (down ? bar : 0), room.width()),
                 std::min(page.height() + (across ? bar : 0), room.height()));
}

void SeriesDialog::add_tuning_series(const DialogUnits& du) {
    const SeriesSettings& d = setup_.defaults;
    place(new QGroupBox(QStringLiteral("Age-structured tuning series"), page_), 1112,
          du.rect(4, 4, 300, 224));
    const int n = static_cast<int>(setup_.tuning.size());
    for (int column = 0; column < 3; ++column) {
        const int heading = column == 0 ? 1143 : column == 1 ? 1154 : 1175;
        place(new QLabel(QStringLiteral("+ gp"), page_), heading,
              du.rect(75 + 100 * column, 18, 18, 8));
    }
    place(new QFrame(page_), 1068, du.rect(100, 16, 2, 208))->setFrameShape(QFrame::VLine);
    place(new QFrame(page_), 1069, du.rect(202, 16, 2, 208))->setFrameShape(QFrame::VLine);
    for (int i = 1; i <= kMaxTuningSeries; ++i) {
        const int c = (i - 1) / kSeriesRows, r = (i - 1) % kSeriesRows;
        const bool used = i <= n;
        series_boxes_.push_back(series_box(
            page_, 1112 + i, du.rect(15 + 100 * c, 30 + 20 * r, 60, 14),
            used ? &setup_.tuning[i - 1].name : nullptr, used && d.tuning_selected.at(i - 1)));
        auto* plus = place(new QCheckBox(page_), plus_group_id(i),
                           du.rect(80 + 100 * c, 30 + 20 * r, 10, 14));
        plus->setChecked(used && d.plus_group.at(i - 1));
        plus->setEnabled(used);
        plus_group_boxes_.push_back(plus);
    }
}

void SeriesDialog::add_biomass_series(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Biomass tuning series"), page_), 1001,
          du.rect(312, 4, 100, 224));
    const int m = static_cast<int>(setup_.biomass.size());
    for (int j = 1; j <= kBiomassBoxes; ++j) {
        const bool used = j <= m;
        biomass_boxes_.push_back(series_box(page_, 1001 + j,
                                            du.rect(323, 30 + 20 * (j - 1), 60, 14),
                                            used ? &setup_.biomass[j - 1].name : nullptr,
                                            used && setup_.defaults.biomass_selected.at(j - 1)));
    }
}

void SeriesDialog::add_mean_f_ages(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Mean F and Z"), page_), 1179, du.rect(421, 5, 160, 52));
    mean_f_first_ = labelled_spin(du, {1066, "Lower age for mean F and Z", 1075, 16},
                                  setup_.mean_f_ages, setup_.defaults.mean_f_first_age);
    mean_f_last_ = labelled_spin(du, {1067, "Upper age for mean F and Z", 1076, 36},
                                 setup_.mean_f_ages, setup_.defaults.mean_f_last_age);
}

void SeriesDialog::add_catch_years(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Year range for catch data"), page_), 1181,
          du.rect(421, 61, 160, 52));
    catch_first_year_ = labelled_spin(du, {1182, "First year for catch data", 1183, 72},
                                      setup_.catch_years, setup_.defaults.catch_first_year);
    catch_last_year_ = labelled_spin(du, {1184, "Last year for catch data", 1185, 92},
                                     setup_.catch_years, setup_.defaults.catch_last_year);
}

void SeriesDialog::add_catch_ages(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Age range for catch data"), page_), 1180,
          du.rect(421, 119, 160, 68));
    catch_first_age_ = labelled_spin(du, {1063, "Lower age for catch data", 1064, 130},
                                     setup_.catch_ages, setup_.defaults.catch_first_age);
    catch_last_age_ = labelled_spin(
        du, {1065, "Uppper age for catch data", 1083, 150, "Upper age for catch data"},
        setup_.catch_ages, setup_.defaults.catch_last_age);
    label(page_, 1176, "Is last age of catch data a plus-gp?", du.rect(424, 171, 118, 9));
    catch_plus_group_ = place(new QCheckBox(page_), 1177, du.rect(544, 169, 10, 14));
    catch_plus_group_->setChecked(setup_.defaults.catch_plus_group);
}

void SeriesDialog::add_smoothing(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Smoothing"), page_), 1012, du.rect(6, 237, 119, 35));
    label(page_, 1013, "Lambda", du.rect(12, 253, 50, 8));
    lambda_ = place(new QLineEdit(lambda_text(setup_.defaults.lambda), page_), 1014,
                    du.rect(75, 251, 40, 14));
}

void SeriesDialog::add_reference_age(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Reference age"), page_), 1015, du.rect(136, 237, 119, 35));
    label(page_, 1016, "Age", du.rect(142, 253, 50, 8));
    ref_age_ = spin(page_, 1017, du.rect(206, 251, 40, 14), QStringLiteral("Reference age"),
                    setup_.ref_ages, setup_.defaults.ref_age);
    number_fields_.push_back(ref_age_);
}

void SeriesDialog::add_retrospective(const DialogUnits& du) {
    place(new QGroupBox(QStringLiteral("Retrospective analyses"), page_), 1018,
          du.rect(267, 237, 119, 35));
    run_retro_ = place(new QCheckBox(QStringLiteral("Run retrospective analyses"), page_), 1019,
                       du.rect(277, 252, 105, 12));
    run_retro_->setChecked(setup_.defaults.run_retro);
}

void SeriesDialog::add_message_and_ok(const DialogUnits& du) {
    // Why OK did not end the dialog: red text on the dialog's own ground, wrapped (within a
    // word where a word is wider than the area), and scrolled where it is taller.
    message_ = new QPlainTextEdit(page_);
    message_->setObjectName(QStringLiteral("message"));
    message_->setGeometry(du.rect(392, 232, 194, 44));
    message_->setReadOnly(true);
    message_->setFocusPolicy(Qt::NoFocus);
    message_->setFrameShape(QFrame::NoFrame);
    message_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    message_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message_->document()->setDocumentMargin(0);
    message_->viewport()->setAutoFillBackground(false);
    QPalette colours = message_->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, QColor(0xb0, 0x00, 0x00));
    message_->setPalette(colours);

    auto* ok = place(new QPushButton(QStringLiteral("OK"), page_), 1, du.rect(549, 200, 30, 19));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &SeriesDialog::accept);
}

QSpinBox* SeriesDialog::labelled_spin(const DialogUnits& du, const RangeField& field,
                                      IntRange range, int value) {
    label(page_, field.label_id, field.text, du.rect(424, field.top + 2, 98, 8));
    QSpinBox* box = spin(page_, field.spin_id, du.rect(522, field.top, 50, 14),
                         QString::fromUtf8(field.name ? field.name : field.text), range, value);
    number_fields_.push_back(box);
    return box;
}

SeriesSettings SeriesDialog::settings() const {
    SeriesSettings s;
    for (std::size_t i = 0; i < setup_.tuning.size(); ++i) {
        s.tuning_selected.push_back(series_boxes_[i]->isChecked());
        s.plus_group.push_back(plus_group_boxes_[i]->isChecked());
    }
    for (std::size_t j = 0; j < setup_.biomass.size(); ++j)
        s.biomass_selected.push_back(biomass_boxes_[j]->isChecked());
    s.mean_f_first_age = mean_f_first_->value();
    s.mean_f_last_age = mean_f_last_->value();
    s.catch_first_age = catch_first_age_->value();
    s.catch_last_age = catch_last_age_->value();
    s.catch_first_year = catch_first_year_->value();
    s.catch_last_year = catch_last_year_->value();
    s.catch_plus_group = catch_plus_group_->isChecked();
    bool number = false;
    s.lambda = QLocale::c().toDouble(lambda_->text().trimmed(), &number);
    if (!number) s.lambda = std::numeric_limits<double>::quiet_NaN();
    s.ref_age = ref_age_->value();
    s.run_retro = run_retro_->isChecked();
    return s;
}

void SeriesDialog::accept() {
    // What OK takes is what the fields show: a text that is no value of its field's range
    // (empty, begun or beyond it) is refused, where a spin box would take its last value.
    for (QSpinBox* field : number_fields_) {
        if (field->hasAcceptableInput()) continue;
        refuse(QStringLiteral("%1 must be a whole number from %2 to %3.")
                   .arg(field->accessibleName())
                   .arg(field->minimum())
                   .arg(field->maximum()),
               field);
        return;
    }
    const SeriesSettings s = settings();
    if (const auto why = check_lambda(s.lambda)) {
        refuse(QString::fromStdString(*why), lambda_);
        return;
    }
    if (const auto why = check_series_settings(setup_, s)) {
        refuse(QString::fromStdString(*why), nullptr);
        return;
    }
    message_->clear();
    QDialog::accept();
}

void SeriesDialog::refuse(const QString& why, QWidget* field) {
    message_->setPlainText(why);
    bring_into_view(message_);
    if (!field) return;
    bring_into_view(field);
    field->setFocus(Qt::OtherFocusReason);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void SeriesDialog::bring_into_view(const QWidget* control) {
    // The scroll area's own ensureWidgetVisible() shows only the caret of a field.
    const QRect r(control->mapTo(page_, QPoint()), control->size());
    scroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
}

bool SeriesDialog::focusNextPrevChild(bool next) {
    if (!QDialog::focusNextPrevChild(next)) return false;
    // The control that Tab took the user to, whole.
    if (const QWidget* control = focusWidget(); control && page_->isAncestorOf(control))
        bring_into_view(control);
    return true;
}

void SeriesDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void SeriesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    fit_to_screen();  // on the screen of its owner now
    kit::centre_on_owner(*this);
}

SeriesSettings SeriesDialog::ask(const SeriesDialogSetup& setup, QWidget* parent) {
    SeriesDialog dialog(setup, parent);
    dialog.exec();
    return dialog.settings();
}

}  // namespace kovra::lowestoft
