// The modal system dialogs the program puts to the user: message boxes, the folder
// and file choosers and the print set-up. Windows and commands reach them through
// this interface, so tests can script the answers (see testing/gui/scripted_dialogs.h).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kovra::kit {

enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class Icon { none, information, question, exclamation, stop };
// The button that closed a message box. A box closed without a button (Escape,
// close box) answers cancel when it has a Cancel button, else no, else ok.
enum class Answer { ok, cancel, yes, no };

struct MessageBoxRequest {
    QString title;
    QString text;
    Buttons buttons = Buttons::ok;
    Icon icon = Icon::none;
    Answer default_button = Answer::ok;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    virtual Answer message_box(QWidget* parent, const MessageBoxRequest& request) = 0;

    // Folder chooser opened at `start`; the chosen folder, or nothing on Cancel.
    virtual std::optional<QString> choose_folder(QWidget* parent, const QString& title,
                                                 const QString& start) = 0;

    // File to read, chosen among existing files in the folder of `start`; `filters` as
    // "Description (pattern ...)", the first one selected. Nothing on Cancel.
    virtual std::optional<QString> open_file_name(QWidget* parent, const QString& title,
                                                  const QString& start,
                                                  const QStringList& filters) = 0;

    // File to write; asks before an existing file is replaced and accepts only an
    // existing folder. Nothing on Cancel. With `filter` given, the dialog shows that
    // filter first (the first of `filters` when it is empty or not one of them) and
    // returns the filter the user chose in it.
    virtual std::optional<QString> save_file_name(QWidget* parent, const QString& title,
                                                  const QString& start, const QStringList& filters,
                                                  QString* filter = nullptr) = 0;

    // Printer set-up before printing; false on Cancel. `selection` offers printing
    // only the selected text.
    virtual bool setup_printer(QWidget* parent, QPrinter& printer, bool selection) = 0;
};

// The real dialogs: QMessageBox, QFileDialog and QPrintDialog.
class SystemDialogs : public Dialogs {
  public:
    Answer message_box(QWidget* parent, const MessageBoxRequest& request) override;
    std::optional<QString> choose_folder(QWidget* parent, const QString& title,
                                         const QString& start) override;
    std::optional<QString> open_file_name(QWidget* parent, const QString& title,
                                          const QString& start,
                                          const QStringList& filters) override;
    std::optional<QString> save_file_name(QWidget* parent, const QString& title,
                                          const QString& start, const QStringList& filters,
                                          QString* filter = nullptr) override;
    bool setup_printer(QWidget* parent, QPrinter& printer, bool selection) override;
};

// The file to write, chosen in `dialogs`' save dialog, where the file is written under a
// name that `final_name` makes of the chosen one and the chosen filter (a name typed
// without an extension gains the filter's). The dialog asked about replacing the name it
// returned; a final name that is another file and exists already is asked about here, in
// a box titled `box_title`, and No asks for a name again. Returns the final name, and
// leaves the chosen filter in `filter`; nothing on Cancel.
std::optional<QString> save_file_name_under_final_name(
    Dialogs& dialogs, QWidget* parent, const QString& title, QString start,
    const QStringList& filters, QString& filter, const QString& box_title,
    const std::function<QString(const QString& chosen, const QString& filter)>& final_name);

// A file filter that lists every file, names without a dot included ("*.*" would
// hide them).
inline QString all_files_filter(const QString& description) {
    return description + QStringLiteral(" (*)");
}

}  // namespace kovra::kit
