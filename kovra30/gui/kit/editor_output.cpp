#include "editor_output.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "input_block.h"

namespace kovra::kit {

void append_program_line(QPlainTextEdit& editor, std::string_view line) {
    QTextDocument& doc = *editor.document();
    QString insert = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    insert += QLatin1Char('\n');
    if (!doc.lastBlock().text().isEmpty()) insert.prepend(QLatin1Char('\n'));

    // Program output stays out of the undo history: the user's Undo must not take
    // away lines the program wrote. Disabling undo also clears the history.
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(insert);
    doc.setUndoRedoEnabled(true);
    doc.setModified(true);

    editor.moveCursor(QTextCursor::End);
    editor.ensureCursorVisible();
}

void EditorTextOutput::attach(QPlainTextEdit* editor, QWidget* window) {
    editor_ = editor;
    window_ = window;
}

void EditorTextOutput::set_keep_painted(bool on) {
    keep_painted_ = on;
    since_painted_.start();
}

void EditorTextOutput::text(std::string_view line) {
    if (!editor_) return;
    append_program_line(*editor_, line);
    if (keep_painted_ && since_painted_.elapsed() >= kLinesPaintedEvery) flush();
}

void EditorTextOutput::flush() {
    if (!keep_painted_) return;
    process_pending_events();
    since_painted_.start();
}

void EditorTextOutput::select() {
    if (window_) {
        window_->show();
        window_->raise();
        window_->activateWindow();
        window_->setEnabled(true);
    }
    if (editor_) editor_->setFocus();
}

}  // namespace kovra::kit
