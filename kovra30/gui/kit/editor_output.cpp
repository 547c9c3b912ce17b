/*
 * Writes the program's output lines into a text editor, outside its undo history. EditorTextOutput
 * appends each line at once, or, while keep-painted is on, gathers lines in pending_ and writes
 * them once kLinesPaintedEvery has passed since the last paint, on flush, or just before the event
 * loop waits. attach moves output to another editor after writing what was pending for the old
 * one.
 */
#include "editor_output.h"

#include <QAbstractEventDispatcher>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

#include "input_block.h"

namespace kovra::kit {

void append_program_lines(QPlainTextEdit& editor, const QString& lines) {
    QTextDocument& doc = *editor.document();
    QString insert = lines;
    // A newline goes first only when the last line holds text, so output starts on a line of its
    // own without leaving an empty one: after "abc" it is added, after "abc\n" it is not.
    if (!doc.lastBlock().text().isEmpty()) insert.prepend(QLatin1Char('\n'));

    // Program output stays out of the undo history: the user's Undo must not take
    // away lines the program wrote. Disabling undo also clears the history.
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(insert);
    doc.setUndoRedoEnabled(true);
    // The document is marked modified explicitly, so the program's output counts as a change to
    // it.
    doc.setModified(true);

    // The view follows the output to its end.
    editor.moveCursor(QTextCursor::End);
    editor.ensureCursorVisible();
}

void append_program_line(QPlainTextEdit& editor, std::string_view line) {
    append_program_lines(
        editor,
        QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())) + QLatin1Char('\n'));
}

EditorTextOutput::~EditorTextOutput() {
    // The connection's lambda captures this, so it must not outlive the object.
    QObject::disconnect(before_waiting_);
}

void EditorTextOutput::attach(QPlainTextEdit* editor, QWidget* window) {
    write_pending();  // what was written for the window that goes
    QObject::disconnect(before_waiting_);
    editor_ = editor;
    window_ = window;
    // Connected with the editor as context, so it also ends with the editor; aboutToBlock fires
    // each time the event loop is about to wait, writing pending lines before idle time.
    if (editor && QAbstractEventDispatcher::instance())
        before_waiting_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                           &QAbstractEventDispatcher::aboutToBlock, editor,
                                           [this] { write_pending(); });
}

void EditorTextOutput::set_keep_painted(bool on) {
    // Pending lines are written before turning it off, since text() then appends directly and they
    // would otherwise come after newer lines.
    if (!on) write_pending();
    keep_painted_ = on;
    since_painted_.start();
}

void EditorTextOutput::text(std::string_view line) {
    if (!editor_) return;
    if (!keep_painted_) {
        append_program_line(*editor_, line);
        return;
    }
    pending_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    pending_ += QLatin1Char('\n');
    // Once the interval has passed, flush writes the batch and gives the window a chance to paint.
    if (since_painted_.elapsed() >= kLinesPaintedEvery) flush();
}

void EditorTextOutput::flush() {
    write_pending();
    if (!keep_painted_) return;
    // Only while keep-painted is on does flush process pending events and restart the interval.
    process_pending_events();
    since_painted_.start();
}

void EditorTextOutput::write_pending() {
    if (pending_.isEmpty()) return;
    // The buffer is emptied even without an editor, so lines pending then are dropped.
    const QString lines = std::exchange(pending_, QString());
    if (editor_) append_program_lines(*editor_, lines);
}

void EditorTextOutput::select() {
    if (window_) {
        window_->show();
        window_->raise();
        window_->activateWindow();
        // The window is enabled too, besides being brought forward, so the editor can take focus.
        window_->setEnabled(true);
    }
    if (editor_) editor_->setFocus();
}

}  // namespace kovra::kit
