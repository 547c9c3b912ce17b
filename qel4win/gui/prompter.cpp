#include "gui/prompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <filesystem>
#include <system_error>

#include "dataset/messages.h"
#include "gui/busy_cursor.h"
#include "gui/file_dialogs.h"
#include "gui/file_type_chooser.h"
#include "gui/help_viewer.h"
#include "gui/printing.h"
#include "gui/run_progress_dialog.h"
#include "gui/ypr_options_dialog.h"
#include "session/number_text.h"

namespace qel {

namespace {

const QString kTitle = QStringLiteral("QELwin");

// Whether `path` is a symbolic link to no file: to one not yet made, or in a ring of links.
bool link_to_no_file(const QString& path) {
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(path).toStdString());
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(p, error)) && !fs::exists(fs::status(p, error));
}

// Qt's print dialog checks a file printed to when Print is pressed: it opens the file and,
// when it did not exist, removes it again. Through a link to a file not yet made, that
// removes the link and leaves an empty file where it pointed; a ring of links it calls not
// writable. For such a name the dialog is accepted without that check: the print follows
// the links and tells why it cannot.
void keep_links_through(QPrintDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !file || dialog.metaObject()->indexOfSlot("_q_checkFields()") < 0) return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file] {
        if (file->isEnabled() && link_to_no_file(file->text()))
            dialog.accept();
        else
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

// The input box of a count. Its text stays as typed (a spin box would drop the digits
// beyond its maximum, and a minus, without a word): OK with a text that is no whole number
// from 1 to the maximum tells the rule in an error box and keeps the box open with the text
// selected.
class CountDialog : public QInputDialog {
  public:
    CountDialog(QWidget* parent, int maximum, const QString& rule)
        : QInputDialog(parent), maximum_(maximum), rule_(rule) {
        setInputMode(QInputDialog::TextInput);
    }

    // The count typed; none for a text that is no whole number from 1 to the maximum.
    std::optional<int> count() const {
        const std::optional<int> n = user_count(textValue());
        if (!n || *n < 1 || *n > maximum_) return std::nullopt;
        return n;
    }

    void done(int result) override {
        if (result == QDialog::Accepted && !count()) {
            QMessageBox box(this);
            prepare_error_box(box, rule_, 0, QString());
            box.exec();
            if (auto* field = findChild<QLineEdit*>()) {
                field->setFocus(Qt::OtherFocusReason);
                field->selectAll();
            }
            return;
        }
        QInputDialog::done(result);
    }

  private:
    int maximum_;
    QString rule_;
};

}  // namespace

void Prompter::tell(const Outcome& outcome) {
    for (const Notice& n : outcome.notices) {
        switch (n.kind) {
            case Notice::Kind::beep:
                beep();
                break;
            case Notice::Kind::information:
                information(n.text, n.detail);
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

bool run_guarded(Prompter& prompter, const QString& command, const std::function<void()>& work,
                 BusyCursor* busy) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        if (busy) busy->release();
        prompter.tell({false, {failure_notice(e, command)}, false});
        return false;
    }
}

void offer_help(QMessageBox& box, int help_context) {
    box.setProperty("help_context", help_context);
    if (help_context <= 0) return;
    const auto show_help = [help_context] { HelpViewer::show_context(help_context); };
    QPushButton* help = box.addButton(QMessageBox::Help);
    help->setText(QObject::tr("&Help"));
    help->setAutoDefault(false);
    // Help answers nothing: the box does not hear of the click and stays open.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(help, &QAbstractButton::clicked, &box, show_help);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, &box);
    QObject::connect(f1, &QShortcut::activated, &box, show_help);
}

void prepare_error_box(QMessageBox& box, const QString& text, int help_context,
                       const QString& detail) {
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(kTitle);
    box.setText(text);
    if (!detail.isEmpty()) box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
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

void WidgetPrompter::information(const QString& text, const QString& detail) {
    if (detail.isEmpty()) {
        QMessageBox::information(parent_, kTitle, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Ok, parent_);
    box.setInformativeText(detail);
    box.exec();
}

bool WidgetPrompter::confirm_exit() {
    return QMessageBox::question(parent_, kTitle, QString::fromLatin1(kConfirmExit),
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
    OpenFileDialog dialog(parent_, filter);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosen_file();
}

QString WidgetPrompter::save_file_name(const QString& filter, const QString& default_suffix) {
    return save_file_name_as(QString(), filter, default_suffix);
}

QString WidgetPrompter::save_file_name_as(const QString& title, const QString& filter,
                                          const QString& default_suffix) {
    QFileDialog dialog(parent_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(default_suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

int WidgetPrompter::ask_count(const QString& prompt, int default_value, int maximum,
                              const QString& rule) {
    CountDialog dialog(parent_, maximum, rule);
    dialog.setWindowTitle(QStringLiteral("QEL"));
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString::number(default_value));
    if (dialog.exec() != QDialog::Accepted) return default_value;
    return dialog.count().value_or(default_value);
}

bool WidgetPrompter::print_text(const QString& title, const QString& text) {
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent_);
    keep_links_through(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // A long text (the table of a long transition) takes some seconds: its progress is
    // shown, and Cancel stops it and prints nothing.
    Outcome printed;
    {
        RunProgressDialog progress(parent_, QObject::tr("Printing..."));
        printed = qel::print_text(printer, text, QApplication::font(), &progress);
    }
    tell(printed);
    return printed.ok;
}

bool WidgetPrompter::print_picture(const QString& title, const PicturePaint& paint) {
    QPrinter printer;
    printer.setDocName(title);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, parent_);
    keep_links_through(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // A chart of many points takes some seconds: as a long text.
    Outcome printed;
    {
        RunProgressDialog progress(parent_, QObject::tr("Printing..."));
        printed = qel::print_picture(printer, paint, &progress);
    }
    tell(printed);
    return printed.ok;
}

std::optional<YprOptions> WidgetPrompter::choose_ypr_options(int num_gears) {
    YprOptionsDialog dialog(num_gears, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.options();
}

bool WidgetPrompter::ask(const QString& text) {
    QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace qel
