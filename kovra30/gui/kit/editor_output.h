// The program's text lines, written into a plain-text editor window.
#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <string_view>

#include "report/text_output.h"

namespace kovra::kit {

// Appends program lines at the end of `editor`: `lines` is one or more lines, each
// ended by a line feed. They start on a line of their own even when the user left an
// unfinished line at the end, they mark the text as changed, they are not part of the
// user's undo history, and they are scrolled into view.
void append_program_lines(QPlainTextEdit& editor, const QString& lines);
// One program line; `line` is UTF-8 and has no line feed.
void append_program_line(QPlainTextEdit& editor, std::string_view line);

// TextOutput over the current text output window. The window can be replaced (a new
// one is opened when the text is cleared); attach() points the output at it.
class EditorTextOutput : public TextOutput {
  public:
    EditorTextOutput() = default;
    EditorTextOutput(const EditorTextOutput&) = delete;
    EditorTextOutput& operator=(const EditorTextOutput&) = delete;
    ~EditorTextOutput() override;

    void attach(QPlainTextEdit* editor, QWidget* window);
    // While a command runs on the GUI thread, its lines are collected and go into the
    // editor together, and the pending events are handled, after a line when the last
    // time lies kLinesPaintedEvery back, and at every flush(): the lines and every
    // window are painted while the work goes on (the windows' input must be blocked
    // meanwhile: InputBlock), and a long listing goes in at about the speed of
    // collecting it. Whenever an event loop is about to wait (a question box, a dialog),
    // and when the command ends, the lines collected go in first. Outside a command
    // each line goes in at once.
    void set_keep_painted(bool on);
    void text(std::string_view line) override;
    void flush() override;
    // Shows the window, brings it to the front and gives its text the keyboard focus.
    void select() override;

  private:
    void write_pending();

    QPointer<QPlainTextEdit> editor_;
    QPointer<QWidget> window_;
    bool keep_painted_ = false;
    QElapsedTimer since_painted_;
    QString pending_;  // lines not yet in the editor, each ended by a line feed
    QMetaObject::Connection before_waiting_;
};

inline constexpr int kLinesPaintedEvery = 25;  // milliseconds

}  // namespace kovra::kit
