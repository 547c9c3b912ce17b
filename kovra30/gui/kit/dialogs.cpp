/*
 * Implements the system dialogs with QMessageBox, QFileDialog and QPrintDialog, translating the
 * program's button, icon and answer enums to Qt's and back, and turning an empty file dialog
 * result into no value. save_file_name_under_final_name uses only the Dialogs interface, so it
 * runs the same against scripted dialogs: it reopens the save dialog until the user cancels, picks
 * a final name that needs no question, or agrees to replace an existing file.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace kovra::kit {

namespace {

// The return after each switch is reached only by a value outside its enum, such as one cast from
// an integer.
QMessageBox::StandardButton to_button(Answer a) {
    switch (a) {
        case Answer::ok:
            return QMessageBox::Ok;
        case Answer::cancel:
            return QMessageBox::Cancel;
        case Answer::yes:
            return QMessageBox::Yes;
        case Answer::no:
            return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Each Buttons value becomes the flags of the buttons it names.
QMessageBox::StandardButtons to_buttons(Buttons b) {
    switch (b) {
        case Buttons::ok:
            return QMessageBox::Ok;
        case Buttons::ok_cancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::yes_no:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::yes_no_cancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Exclamation becomes Qt's Warning icon and stop its Critical icon.
QMessageBox::Icon to_icon(Icon i) {
    switch (i) {
        case Icon::none:
            return QMessageBox::NoIcon;
        case Icon::information:
            return QMessageBox::Information;
        case Icon::question:
            return QMessageBox::Question;
        case Icon::exclamation:
            return QMessageBox::Warning;
        case Icon::stop:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed without one of its buttons.
Answer escape_answer(Buttons b) {
    // Follows the rule in dialogs.h: Cancel first, then No, then OK; yes_no_cancel closed by
    // Escape gives cancel, yes_no gives no.
    switch (b) {
        case Buttons::ok:
            return Answer::ok;
        case Buttons::ok_cancel:
        case Buttons::yes_no_cancel:
            return Answer::cancel;
        case Buttons::yes_no:
            return Answer::no;
    }
    return Answer::cancel;
}

// A window manager cuts a title that does not fit beside its title bar's icon and
// buttons ("KO... 3.0" over "No file selected"): the box is made wide enough for its
// title, taken bold as title bars mostly show it, and for those.
void make_room_for_title(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The bold title plus eight line heights for the title bar's icon and buttons; with a 16 pixel
    // line and a 200 pixel title that is 328 pixels.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    // A spacer across every column in a new bottom row sets a minimum width and adds no height; a
    // box whose layout is not a grid is left as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

Answer SystemDialogs::message_box(QWidget* parent, const MessageBoxRequest& request) {
    QMessageBox box(to_icon(request.icon), request.title, request.text, to_buttons(request.buttons),
                    parent);
    box.setDefaultButton(to_button(request.default_button));
    make_room_for_title(box);
    box.exec();
    // A button that is not one of the four, or none, falls to the default branch and takes the
    // escape answer of the request's buttons.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok:
            return Answer::ok;
        case QMessageBox::Cancel:
            return Answer::cancel;
        case QMessageBox::Yes:
            return Answer::yes;
        case QMessageBox::No:
            return Answer::no;
        default:
            return escape_answer(request.buttons);
    }
}

std::optional<QString> SystemDialogs::choose_folder(QWidget* parent, const QString& title,
                                                    const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
    // QFileDialog gives an empty name on Cancel, which becomes no value.
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

std::optional<QString> SystemDialogs::open_file_name(QWidget* parent, const QString& title,
                                                     const QString& start,
                                                     const QStringList& filters) {
    const QString name =
        QFileDialog::getOpenFileName(parent, title, start, filters.join(QStringLiteral(";;")));
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> SystemDialogs::save_file_name(QWidget* parent, const QString& title,
                                                     const QString& start,
                                                     const QStringList& filters, QString* filter) {
    QString selected;
    // Preselects the caller's filter when it is one of `filters`, else the first; an empty
    // `filters` gives an empty string.
    if (filter) selected = filters.contains(*filter) ? *filter : filters.value(0);
    const QString name = QFileDialog::getSaveFileName(
        parent, title, start, filters.join(QStringLiteral(";;")), filter ? &selected : nullptr);
    if (name.isEmpty()) return std::nullopt;
    // The caller's filter is written back only when a name was chosen; on Cancel it keeps its old
    // value.
    if (filter) *filter = selected;
    return name;
}

std::optional<QString> save_file_name_under_final_name(
    Dialogs& dialogs, QWidget* parent, const QString& title, QString start,
    const QStringList& filters, QString& filter, const QString& box_title,
    const std::function<QString(const QString& chosen, const QString& filter)>& final_name) {
    for (;;) {
        const std::optional<QString> chosen =
            dialogs.save_file_name(parent, title, start, filters, &filter);
        if (!chosen) return std::nullopt;
        // With a final_name that appends the filter's extension, a chosen "data" could become
        // "data.txt", a file the dialog's own replace question did not cover.
        const QString name = final_name(*chosen, filter);
        // A final name equal to the chosen one was already asked about by the dialog; a different
        // one that does not exist needs no question.
        if (name == *chosen || !QFileInfo::exists(name)) return name;
        // No is the default button, so Enter keeps the existing file.
        const Answer replace = dialogs.message_box(
            parent, {box_title,
                     QFileInfo(name).fileName() +
                         QStringLiteral(" already exists.\nDo you want to replace it?"),
                     Buttons::yes_no, Icon::exclamation, Answer::no});
        if (replace == Answer::yes) return name;
        // After No the dialog reopens at the final name, with the filter chosen last, since
        // `filter` was updated by the call.
        start = name;
    }
}

bool SystemDialogs::setup_printer(QWidget* parent, QPrinter& printer, bool selection) {
    QPrintDialog dialog(&printer, parent);
    if (selection) {
        // With `selection`, the dialog offers the Selection range and the printer starts with it
        // selected.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
        printer.setPrintRange(QPrinter::Selection);
    }
    // Only an accepted dialog counts; the printer then holds the settings chosen in it.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kovra::kit
