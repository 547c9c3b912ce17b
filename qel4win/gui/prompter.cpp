#include "prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "file_type_chooser.h"

namespace qel {

namespace {

const QString kTitle = QStringLiteral("QELwin");

// The help file comes with the help system of a later version; until then the Help
// button of an error box only closes it.
void show_help_topic(int /*help_context*/) {}

}  // namespace

void WidgetPrompter::error(const QString& text, int help_context) {
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok | QMessageBox::Help,
                    parent_);
    if (box.exec() == QMessageBox::Help) show_help_topic(help_context);
}

void WidgetPrompter::information(const QString& text) {
    QMessageBox::information(parent_, kTitle, text);
}

bool WidgetPrompter::confirm_exit() {
    return QMessageBox::question(parent_, kTitle, QObject::tr("Do you want to exit the program?"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
           QMessageBox::Yes;
}

void WidgetPrompter::beep() {
    QApplication::beep();
}

std::optional<FileKind> WidgetPrompter::choose_file_type(const QString& caption) {
    FileTypeChooser chooser(caption, parent_);
    chooser.exec();
    return chooser.choice();
}

QString WidgetPrompter::open_file_name(const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), filter);
}

QString WidgetPrompter::save_file_name(const QString& filter, const QString& default_suffix) {
    QFileDialog dialog(parent_, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(default_suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

bool WidgetPrompter::print_text(const QString& title, const QString& text) {
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    QTextDocument document;
    document.setPlainText(text);
    document.print(&printer);
    return true;
}

}  // namespace qel
