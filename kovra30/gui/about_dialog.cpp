/*
 * Shows a fixed-size, modal about box whose children are all laid out by `place` at rectangles
 * given in dialog units, so the whole box scales with the dialog's font. The constructor builds
 * every child once, from the version, build date and icon passed in; the OK button accepts the
 * dialog. `showEvent` then centres the box on its owner when the program opens it.
 */
#include "about_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "gui/kit/dialog_layout.h"
#include "gui/kit/placement.h"

namespace kovra {

namespace {

using kit::DialogUnits;
using kit::place;

// A borderless field the user can select and copy from but not change.
QLabel* read_only_field(const QString& text, QWidget* parent) {
    auto* field = new QLabel(text, parent);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return field;
}

}  // namespace

AboutDialog::AboutDialog(const QString& version, const QString& build_date, const QIcon& icon,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("About KOVRA ") + version);
    setWindowIcon(icon);
    setModal(true);

    const DialogUnits du(font());
    // 230 by 200 dialog units, converted through the current font's metrics.
    setFixedSize(du.rect(0, 0, 230, 200).size());

    place(new QGroupBox(this), 1088, du.rect(4, 0, 222, 171));

    auto* about = place(
        new QLabel(QStringLiteral("KOVRA is a package for survey-based analysis of fish stock "
                                  "population dynamics."),
                   this),
        1084, du.rect(10, 9, 212, 23));
    about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    about->setWordWrap(true);

    auto* picture = place(new QLabel(this), 1062, du.rect(48, 36, 36, 37));
    picture->setAlignment(Qt::AlignCenter);
    // A 32 by 32 pixel image, centred in its 36 by 37 unit cell whatever the font size.
    picture->setPixmap(icon.pixmap(32, 32));

    place(read_only_field(QStringLiteral("Version ") + version, this), 1085,
          du.rect(96, 40, 120, 8));
    place(read_only_field(QStringLiteral("Last compiled ") + build_date, this), 1086,
          du.rect(96, 56, 120, 8));

    // What the program does, and the terms it comes with.
    auto* does = place(
        new QLabel(QStringLiteral("It fits a separable model of total mortality, age effect times "
                                  "year effect, to research-vessel survey indices and reports "
                                  "mortality, abundance, recruitment and stock biomass, with "
                                  "retrospective runs and a sensitivity scan."),
                   this),
        1087, du.rect(10, 86, 212, 40));
    does->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    does->setWordWrap(true);
    auto* terms =
        place(new QLabel(QStringLiteral("Provided as is, without warranty of any kind."), this),
              1089, du.rect(10, 140, 212, 9));
    terms->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* ok = place(new QPushButton(QStringLiteral("OK"), this), 1, du.rect(98, 178, 40, 14));
    // As the default button, Enter presses OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring from
    // minimised; only the program's own show centres the box, so it is not moved back later.
    if (!event->spontaneous()) kit::centre_on_owner(*this);
}

}  // namespace kovra
