// The program's text lines, written into a plain-text editor window.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <string_view>

#include "report/text_output.h"

namespace kovra::kit {

// Appends one program line at the end of `editor`. The line starts on a line of its
// own even when the user left an unfinished line at the end, it marks the text as
// changed, it is not part of the user's undo history, and it is scrolled into view
// and painted before the call returns, so output shows while a long command runs.
// `line` is UTF-8.
void append_program_line(QPlainTextEdit& editor, std::string_view line);

// TextOutput over the current text output window. The window can be replaced (a new
// one is opened when the text is cleared); attach() points the output at it.
class EditorTextOutput : public TextOutput {
  public:
    void attach(QPlainTextEdit* editor, QWidget* window);
    void text(std::string_view line) override;
    // Shows the window, brings it to the front and gives its text the keyboard focus.
    void select() override;

  private:
    QPointer<QPlainTextEdit> editor_;
    QPointer<QWidget> window_;
};

}  // namespace kovra::kit
