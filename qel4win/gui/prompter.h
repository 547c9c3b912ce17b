// Everything the main window asks of the user or tells the user in a modal box: error,
// information and confirmation boxes, the file-type chooser, file dialogs, the print
// dialog and the beep. Tests put a recording prompter in its place.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "analyses/run_progress.h"
#include "analyses/yield_per_recruit.h"
#include "session/session.h"

class QMessageBox;
class QPainter;
class QRectF;
class QWidget;

namespace qel {

class BusyCursor;

enum class FileKind { data, parameters };

// Draws a picture into a rectangle of a painter, telling its progress (when given).
using PicturePaint = std::function<void(QPainter&, const QRectF&, RunProgress*)>;

class Prompter {
  public:
    virtual ~Prompter() = default;

    // Error box with OK; `help_context` names the help topic it belongs to and `detail`
    // says what failed, when known.
    virtual void error(const QString& text, int help_context, const QString& detail) = 0;
    // A fault of the program: an error box that says what failed.
    virtual void internal_error(const QString& text, const QString& detail) = 0;
    // Information box with OK; `detail`, when not empty, stands below the text.
    virtual void information(const QString& text, const QString& detail) = 0;
    void information(const QString& text) { information(text, QString()); }
    // "Do you want to exit the program?" with Yes, No and Cancel; true for Yes.
    virtual bool confirm_exit() = 0;
    virtual void beep() = 0;
    // The "File type" chooser captioned New, Open or Save; nothing when cancelled.
    virtual std::optional<FileKind> choose_file_type(const QString& caption) = 0;
    // Empty when cancelled.
    virtual QString open_file_name(const QString& filter) = 0;
    virtual QString save_file_name(const QString& filter, const QString& default_suffix) = 0;
    // An input box titled "QEL" asking for a count from 1 to `maximum`; Cancel gives
    // `default_value`. The text stays as typed: OK with one that is no whole number in that
    // range tells `rule` and leaves the box open, the text selected for another try.
    virtual int ask_count(const QString& prompt, int default_value, int maximum,
                          const QString& rule) = 0;
    // Prints `text` as one document titled `title` after the print dialog, laid out as
    // TextPages (see printing.h); false when nothing was printed: the dialog or the print
    // was cancelled, or the print could not be made, which the user is told with its reason.
    virtual bool print_text(const QString& title, const QString& text) = 0;
    // Prints a picture as one document titled `title` after the print dialog: `paint`
    // draws it into the rectangle it is given on the page, telling its progress to the
    // RunProgress it is given, which stops it with RunCancelled when the user cancels. False
    // when nothing was printed, as for print_text().
    virtual bool print_picture(const QString& title, const PicturePaint& paint) = 0;

    // Questions of the analyses.

    // "Choose Y/R Options" for a data set of `num_gears` gears; nothing when cancelled.
    virtual std::optional<YprOptions> choose_ypr_options(int num_gears) = 0;
    // An information box with Yes and No; true for Yes.
    virtual bool ask(const QString& text) = 0;
    // A save dialog titled `title`; empty when cancelled.
    virtual QString save_file_name_as(const QString& title, const QString& filter,
                                      const QString& default_suffix) = 0;

    // Tells the user the notices of a command, in their order.
    void tell(const Outcome& outcome);
};

// The prompter of the running program: Qt's message boxes and dialogs over `parent`.
class WidgetPrompter : public Prompter {
  public:
    explicit WidgetPrompter(QWidget* parent) : parent_(parent) {}

    using Prompter::information;
    void error(const QString& text, int help_context, const QString& detail) override;
    void internal_error(const QString& text, const QString& detail) override;
    void information(const QString& text, const QString& detail) override;
    bool confirm_exit() override;
    void beep() override;
    std::optional<FileKind> choose_file_type(const QString& caption) override;
    QString open_file_name(const QString& filter) override;
    QString save_file_name(const QString& filter, const QString& default_suffix) override;
    bool print_text(const QString& title, const QString& text) override;
    bool print_picture(const QString& title, const PicturePaint& paint) override;
    int ask_count(const QString& prompt, int default_value, int maximum,
                  const QString& rule) override;
    std::optional<YprOptions> choose_ypr_options(int num_gears) override;
    bool ask(const QString& text) override;
    QString save_file_name_as(const QString& title, const QString& filter,
                              const QString& default_suffix) override;

  private:
    QWidget* parent_;
};

// Runs `work`, the part of `command` that a window does itself after the session's part:
// laying out or formatting results, charting, copying or printing them. An exception that
// escapes it is told as the failure of the command (a computing error of the data, or an
// internal error), after the busy cursor `busy` (if any) is released, and false is
// returned; the window and the data set go on as they were.
bool run_guarded(Prompter& prompter, const QString& command, const std::function<void()>& work,
                 BusyCursor* busy = nullptr);

// The one place where an error box gets its help: for a help context above 0 it adds a
// Help button, and F1, that open the context's topic in the help window while the box
// stays open; the context is kept with the box (property "help_context").
void offer_help(QMessageBox& box, int help_context);

// The error box of the program: OK only (Escape closes it too), the help context kept
// with it and `detail` below the text.
void prepare_error_box(QMessageBox& box, const QString& text, int help_context,
                       const QString& detail);

}  // namespace qel
