// Prints to a PDF file in the window tests: the answer given to the print dialog (the file,
// the pages, the copies), and the pages of the printed file as Poppler's pdftotext reads
// them (scripts/setup.sh installs poppler-utils).
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <optional>
#include <vector>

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

// The lines of each page of `pdf`, from the top down, each with its runs of blanks made
// one; empty lines are left out. Nothing when pdftotext cannot read the file.
inline std::optional<std::vector<QStringList>> pdf_pages(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return std::nullopt;
    // Each page ends in a form feed.
    QStringList texts = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    std::vector<QStringList> pages;
    for (const QString& text : texts) {
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString simple = line.simplified();
            if (!simple.isEmpty()) lines.push_back(simple);
        }
        pages.push_back(lines);
    }
    return pages;
}

}  // namespace qel::test
