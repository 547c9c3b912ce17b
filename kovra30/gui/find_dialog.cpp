/*
 * Builds the Find and Replace dialog and shows it in either mode. The dialog does no searching
 * itself: its three action buttons only emit signals, and the owner reads the fields and the
 * match-case box through the header's getters. Both modes share the same widgets, and open_for
 * hides the replace field and its two buttons for Find and lays the dialog out again before
 * showing it.
 */
#include "find_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace kovra {

// Every widget gets the dialog as parent, so they are deleted with it; the members are set here
// because the body wires them into layouts and connections.
FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      find_(new QLineEdit(this)),
      replace_(new QLineEdit(this)),
      replace_label_(new QLabel(QStringLiteral("Re&place with:"), this)),
      match_case_(new QCheckBox(QStringLiteral("Match &case"), this)),
      find_next_(new QPushButton(QStringLiteral("&Find Next"), this)),
      replace_one_(new QPushButton(QStringLiteral("&Replace"), this)),
      replace_all_(new QPushButton(QStringLiteral("Replace &All"), this)) {
    auto* find_label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddies make the label mnemonics, Alt+N and Alt+P, move focus into the fields.
    find_label->setBuddy(find_);
    replace_label_->setBuddy(replace_);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(find_label, 0, 0);
    grid->addWidget(find_, 0, 1);
    grid->addWidget(replace_label_, 1, 0);
    grid->addWidget(replace_, 1, 1);
    // Match case spans both columns of row 2, under the labels and the fields.
    grid->addWidget(match_case_, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {find_next_, replace_one_, replace_all_, cancel}) buttons->addWidget(b);
    // The stretch keeps the buttons together at the top of their column when the grid is taller.
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addLayout(grid, 0, 0);
    layout->addLayout(buttons, 0, 1);

    // As the default button, Find Next takes Enter pressed in either field.
    find_next_->setDefault(true);
    connect(find_next_, &QPushButton::clicked, this, &FindDialog::find_next_requested);
    connect(replace_one_, &QPushButton::clicked, this, &FindDialog::replace_requested);
    connect(replace_all_, &QPushButton::clicked, this, &FindDialog::replace_all_requested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Find Next is enabled only while the search text is non-empty; calling enable once here sets
    // it for the empty field, since textChanged has not fired yet, and set_find_text updates it
    // through the same signal.
    auto enable = [this] { find_next_->setEnabled(!find_->text().isEmpty()); };
    connect(find_, &QLineEdit::textChanged, this, enable);
    enable();
}

void FindDialog::open_for(bool replace) {
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // The casts give the braced list the single element type QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(replace_label_), static_cast<QWidget*>(replace_),
                       static_cast<QWidget*>(replace_one_), static_cast<QWidget*>(replace_all_)}) {
        w->setVisible(replace);
    }
    // The layout first takes the rows and buttons shown now, for the smallest size it
    // allows to be that of the dialog shown; Find after Replace would keep Replace's
    // height otherwise.
    layout()->activate();
    adjustSize();
    // Show, raise and activate also bring an already open dialog to the front; the search text is
    // then selected so typing replaces it.
    show();
    raise();
    activateWindow();
    find_->setFocus();
    find_->selectAll();
}

}  // namespace kovra
