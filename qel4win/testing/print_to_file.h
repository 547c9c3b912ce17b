// Prints to a PDF file in the window tests: the answer given to the print dialog (the file,
// the pages, the copies). The shared pdf_pages.h reads what the file shows.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace qel::test {

// What is chosen in the print dialog: a file to print to and, when `from` is above 0, the
// pages from `from` to `to`.
struct PrintChoice {
    QString file;
    int from = 0, to = 0;
    int copies = 1;
    bool collate = true;
    bool last_page_first = false;
    // Print is pressed as a user does, which runs the dialog's own checks of the file
    // first (a box they show must be closed by the test); else the dialog is accepted at
    // once.
    bool press_print = false;
};

// A control of Qt's print dialog, by its object name.
template <class Control>
Control* print_dialog_control(QDialog* dialog, const char* name) {
    auto* control = dialog->findChild<Control*>(name);
    if (!control) qFatal("The print dialog has no \"%s\"", name);
    return control;
}

// Chooses `choice` in Qt's print dialog `dialog`, by its own controls, and presses Print.
inline void answer_print_dialog(QDialog* dialog, const PrintChoice& choice) {
    print_dialog_control<QLineEdit>(dialog, "filename")->setText(choice.file);
    if (choice.from > 0) {
        print_dialog_control<QRadioButton>(dialog, "printRange")->setChecked(true);
        print_dialog_control<QSpinBox>(dialog, "from")->setValue(choice.from);
        print_dialog_control<QSpinBox>(dialog, "to")->setValue(choice.to);
    }
    print_dialog_control<QSpinBox>(dialog, "copies")->setValue(choice.copies);
    print_dialog_control<QCheckBox>(dialog, "collate")->setChecked(choice.collate);
    print_dialog_control<QCheckBox>(dialog, "reverse")->setChecked(choice.last_page_first);
    if (!choice.press_print) {
        dialog->accept();
        return;
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!buttons || !buttons->button(QDialogButtonBox::Ok))
        qFatal("The print dialog has no Print button");
    buttons->button(QDialogButtonBox::Ok)->click();
    // A dialog whose checks refused the file stays open: it is cancelled.
    if (dialog->isVisible()) dialog->reject();
}

}  // namespace qel::test
