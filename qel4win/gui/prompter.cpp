#include "prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "file_type_chooser.h"

namespace qel {

namespace {

const QString kTitle = QStringLiteral("QELwin");

}  // namespace

void Prompter::tell(const Outcome& outcome) {
    for (const Notice& n : outcome.notices) {
        switch (n.kind) {
            case Notice::Kind::beep:
                beep();
                break;
            case Notice::Kind::information:
                information(n.text);
                break;
            case Notice::Kind::error:
                error(n.text, n.help_context, n.detail);
                break;
            case Notice::Kind::internal_error:
                internal_error(n.text, n.detail);
                break;
        }
    }
}

bool Prompter::print_picture(const QString&, const std::function<void(QPainter&, const QRectF&)>&) {
    return false;
}

void offer_help(QMessageBox& box, int help_context) {
    box.setProperty("help_context", help_context);
}

void prepare_error_box(QMessageBox& box, const QString& text, int help_context,
                       const QString& detail) {
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(kTitle);
    box.setText(text);
    if (!detail.isEmpty()) box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    offer_help(box, help_context);
}

void WidgetPrompter::error(const QString& text, int help_context, const QString& detail) {
    QMessageBox box(parent_);
    prepare_error_box(box, text, help_context, detail);
    box.exec();
}

void WidgetPrompter::internal_error(const QString& text, const QString& detail) {
    QMessageBox box(parent_);
    prepare_error_box(box, text, 0,
                      detail + "\n\n" +
                          QObject::tr("This is a fault of the program, not of your data. "
                                      "Please report it with what you did before."));
    box.exec();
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

bool WidgetPrompter::print_picture(const QString& title,
                                   const std::function<void(QPainter&, const QRectF&)>& paint) {
    QPrinter printer;
    printer.setDocName(title);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    paint(painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
    return true;
}

}  // namespace qel
