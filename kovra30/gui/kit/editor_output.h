// The program's text lines, written into a plain-text editor window.
#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <string_view>

#include "report/text_output.h"

namespace kovra::kit {

// Appends one program line at the end of `editor`. The line starts on a line of its
// own even when the user left an unfinished line at the end, it marks the text as
// changed, it is not part of the user's undo history, and it is scrolled into view.
// `line` is UTF-8.
void append_program_line(QPlainTextEdit& editor, std::string_view line);

// TextOutput over the current text output window. The window can be replaced (a new
// one is opened when the text is cleared); attach() points the output at it.
class EditorTextOutput : public TextOutput {
  public:
    void attach(QPlainTextEdit* editor, QWidget* window);
    // While a command runs on the GUI thread, the pending events are handled after a
    // line when the last time lies kLinesPaintedEvery back, and at every flush(), so that
    // the lines and every window are painted while the work goes on (the windows'
    // input must be blocked meanwhile: InputBlock). Painting every line would make a
    // long listing many times slower.
    void set_keep_painted(bool on);
    void text(std::string_view line) override;
    void flush() override;
    // Shows the window, brings it to the front and gives its text the keyboard focus.
    void select() override;

  private:
    QPointer<QPlainTextEdit> editor_;
    QPointer<QWidget> window_;
    bool keep_painted_ = false;
    QElapsedTimer since_painted_;
};

inline constexpr int kLinesPaintedEvery = 25;  // milliseconds

}  // namespace kovra::kit
