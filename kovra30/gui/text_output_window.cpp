#include "text_output_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "find_dialog.h"
#include "gui/kit/print_target.h"
#include "gui/kit/progress_dialog.h"
#include "gui/kit/save_file.h"
#include "shell_texts.h"
#include "text_pages.h"

namespace kovra {

namespace {

const QString kTextFilesFilter = QStringLiteral("Text Files (*.TXT)");
const QStringList kSaveFilters = {kTextFilesFilter, QStringLiteral("All Files (*.*)")};

// The name to save under: one without an extension gets ".txt" when the text files'
// filter was chosen; "All Files" adds nothing.
QString with_filter_extension(const QString& chosen, const QString& filter) {
    if (filter != kTextFilesFilter) return chosen;
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    if (name.isEmpty() || !info.suffix().isEmpty()) return chosen;
    return chosen +
           (name.endsWith(QLatin1Char('.')) ? QStringLiteral("txt") : QStringLiteral(".txt"));
}

// The text as it was typed and written, lines ending in line feeds. The document's plain
// text would have its no-break spaces made plain spaces.
QString typed_text(const QTextDocument& document) {
    QString text = document.toRawText();
    for (QChar& c : text) {
        switch (c.unicode()) {
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case 0xFDD0:  // the beginning and the end of a frame
            case 0xFDD1:
                c = QLatin1Char('\n');
                break;
            default:
                break;
        }
    }
    return text;
}

// How often the lock keys are read while the window is shown.
constexpr int kLockKeyIntervalMs = 500;

QAction* add_action(QMenu* menu, const QString& text, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// A part of the status bar, named `name`.
QLabel* status_part(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A part of the status bar wide enough for the longest of `texts`, so that the parts
// keep their places while a state comes and goes.
QLabel* state_part(QWidget* parent, const char* name, std::initializer_list<const char*> texts) {
    auto* label = status_part(parent, name);
    label->setAlignment(Qt::AlignCenter);
    int width = 0;
    for (const char* text : texts) {
        width = std::max(width, label->fontMetrics().horizontalAdvance(QString::fromLatin1(text)));
    }
    label->setMinimumWidth(width + label->fontMetrics().averageCharWidth() * 2);
    return label;
}

QString lock_text(kit::LockState state, const char* on_text) {
    return state == kit::LockState::on ? QString::fromLatin1(on_text) : QString();
}

// The editor of the window. Every way of pasting (the keys, Edit Paste, the middle
// button, a drop) ends in insertFromMimeData, which takes only the text: the clipboard
// of X11 offers data with no formats at all when no program owns it, and data whose
// owner may leave while it is read, and Qt's own insertion reads such data more than
// once (with no formats it crashes).
class OutputEditor : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (!source) return;
        const QString text = source->text();
        if (text.isEmpty()) return;
        QMimeData copy;
        copy.setText(text);
        QPlainTextEdit::insertFromMimeData(&copy);
    }
};

}  // namespace

QFont fixed_pitch_font(const QFont& requested) {
    if (QFontInfo(requested).fixedPitch()) return requested;
    auto sized = [&](QFont font) {
        if (requested.pointSizeF() > 0) font.setPointSizeF(requested.pointSizeF());
        return font;
    };
    // The system's fixed font is what fontconfig calls monospace, which need not be
    // fixed-pitch for Qt (Noto Sans Mono is not).
    QFont fixed = sized(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (QFontInfo(fixed).fixedPitch()) return fixed;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont font = sized(QFont(family));
        if (QFontInfo(font).fixedPitch()) return font;
    }
    return requested;
}

QFont text_window_font() {
    // Courier New is seldom installed under its own name on Linux; asked for by name, with
    // the typewriter hint, fontconfig answers with a metric-compatible fixed-pitch family
    // (Liberation Mono).
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(8);
    return fixed_pitch_font(font);
}

TextOutputWindow::TextOutputWindow(const QString& caption, const QIcon& icon, kit::Dialogs& dialogs,
                                   QWidget* owner, kit::LockKeyReader lock_keys)
    : QMainWindow(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dialogs_(dialogs),
      editor_(new OutputEditor(this)),
      position_(status_part(this, "position")),
      caps_(state_part(this, "caps", {"CAPS"})),
      num_(state_part(this, "num", {"NUM"})),
      mode_(state_part(this, "mode", {"INS", "OVR"})),
      lock_keys_(std::move(lock_keys)) {
    setWindowTitle(caption);
    setWindowIcon(icon);

    editor_->setFont(text_window_font());
    // The font is fixed-pitch: tabs stop at every eighth column, as on paper.
    editor_->setTabStopDistance(QFontMetricsF(editor_->font()).horizontalAdvance(QLatin1Char(' ')) *
                                kTabColumns);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->installEventFilter(this);
    setCentralWidget(editor_);

    statusBar()->addWidget(position_, 1);
    statusBar()->addPermanentWidget(caps_);
    statusBar()->addPermanentWidget(num_);
    statusBar()->addPermanentWidget(mode_);
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this,
            &TextOutputWindow::update_status);
    create_menus();
    update_status();

    lock_key_timer_.setInterval(kLockKeyIntervalMs);
    connect(&lock_key_timer_, &QTimer::timeout, this, &TextOutputWindow::update_lock_keys);
    update_lock_keys();
}

void TextOutputWindow::create_menus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(add_action(file, QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S"))),
            &QAction::triggered, this, [this] { save(); });
    connect(add_action(file, QStringLiteral("Save &As"), QKeySequence(Qt::Key_F12)),
            &QAction::triggered, this, [this] { save_as(); });
    connect(add_action(file, QStringLiteral("&Print"), QKeySequence(QStringLiteral("Ctrl+P"))),
            &QAction::triggered, this, [this] { print(false); });
    QAction* print_selection = add_action(file, QStringLiteral("Prin&t Selection"));
    connect(print_selection, &QAction::triggered, this, [this] { print(true); });
    file->addSeparator();
    connect(add_action(file, QStringLiteral("E&xit")), &QAction::triggered, this,
            &TextOutputWindow::exit_command);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* undo = add_action(edit, QStringLiteral("&Undo"), QKeySequence::Undo);
    QAction* redo =
        add_action(edit, QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Y")));
    edit->addSeparator();
    QAction* cut = add_action(edit, QStringLiteral("Cu&t"), QKeySequence::Cut);
    QAction* copy = add_action(edit, QStringLiteral("&Copy"), QKeySequence::Copy);
    QAction* paste = add_action(edit, QStringLiteral("&Paste"), QKeySequence::Paste);
    QAction* remove = add_action(edit, QStringLiteral("&Delete"), QKeySequence::Delete);
    edit->addSeparator();
    QAction* select_all = add_action(edit, QStringLiteral("Select &All"), QKeySequence::SelectAll);
    connect(undo, &QAction::triggered, editor_, &QPlainTextEdit::undo);
    connect(redo, &QAction::triggered, editor_, &QPlainTextEdit::redo);
    connect(cut, &QAction::triggered, editor_, &QPlainTextEdit::cut);
    connect(copy, &QAction::triggered, editor_, &QPlainTextEdit::copy);
    connect(paste, &QAction::triggered, editor_, &QPlainTextEdit::paste);
    connect(remove, &QAction::triggered, this, [this] {
        // Del removes the selection, or the character after the caret.
        QTextCursor cursor = editor_->textCursor();
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
        } else {
            cursor.deleteChar();
        }
        editor_->setTextCursor(cursor);
    });
    connect(select_all, &QAction::triggered, editor_, &QPlainTextEdit::selectAll);
    for (QAction* a : {undo, redo, cut, copy, print_selection}) a->setEnabled(false);
    connect(editor_, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(editor_, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    for (QAction* a : {cut, copy, print_selection}) {
        connect(editor_, &QPlainTextEdit::copyAvailable, a, &QAction::setEnabled);
    }
    connect(edit, &QMenu::aboutToShow, this,
            [this, paste] { paste->setEnabled(editor_->canPaste()); });

    // The right-click menu is the Edit menu.
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& at) { edit->exec(editor_->viewport()->mapToGlobal(at)); });

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    connect(add_action(search, QStringLiteral("&Find"), QKeySequence(QStringLiteral("Ctrl+F"))),
            &QAction::triggered, this, [this] { open_find(false); });
    connect(add_action(search, QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &TextOutputWindow::find_again);
    connect(add_action(search, QStringLiteral("&Replace"), QKeySequence(QStringLiteral("Ctrl+H"))),
            &QAction::triggered, this, [this] { open_find(true); });
}

bool TextOutputWindow::is_modified() const {
    return editor_->document()->isModified();
}

void TextOutputWindow::update_status() {
    const QTextCursor cursor = editor_->textCursor();
    position_->setText(QStringLiteral("Line:%1   Col:%2")
                           .arg(cursor.blockNumber() + 1)
                           .arg(cursor.positionInBlock() + 1));
    mode_->setText(editor_->overwriteMode() ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

void TextOutputWindow::update_lock_keys() {
    const kit::LockKeyStates locks = lock_keys_();
    caps_->setText(lock_text(locks.caps, "CAPS"));
    num_->setText(lock_text(locks.num, "NUM"));
    lock_keys_known_ =
        locks.caps != kit::LockState::unknown || locks.num != kit::LockState::unknown;
}

bool TextOutputWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            // The user may have pressed a lock key in another window. While the window
            // is shown, the timer catches that too; where the platform cannot tell the
            // states, the parts stay blank and the timer is not needed.
            update_lock_keys();
            if (lock_keys_known_ && !lock_key_timer_.isActive()) lock_key_timer_.start();
            break;
        case QEvent::Hide:
            lock_key_timer_.stop();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

bool TextOutputWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // The Insert key switches between inserting and overwriting.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
                editor_->setOverwriteMode(!editor_->overwriteMode());
                update_status();
                return true;
            }
            update_lock_keys();
            break;
        }
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
            update_lock_keys();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TextOutputWindow::show_message(const QString& text, kit::Icon icon) {
    dialogs_.message_box(this, {windowTitle(), text, kit::Buttons::ok, icon, kit::Answer::ok});
}

bool TextOutputWindow::write_file(const QString& path) {
    // Lines end in CR LF, as in the program's result files.
    QString text = typed_text(*editor_->document());
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QSaveFile file(path);
    QString why;
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    if (!written || !kit::commit_whole(file, &why)) {
        show_message(QStringLiteral("Cannot save %1:\n%2")
                         .arg(QDir::toNativeSeparators(path), written ? why : file.errorString()),
                     kit::Icon::stop);
        return false;
    }
    file_name_ = QDir::toNativeSeparators(path);
    editor_->document()->setModified(false);
    return true;
}

bool TextOutputWindow::save() {
    if (file_name_.isEmpty()) return save_as();
    return write_file(file_name_);
}

bool TextOutputWindow::save_as() {
    // The dialog leaves the current directory alone: the program's own files are read
    // and written there.
    const QString start = file_name_.isEmpty() ? QDir::currentPath() : file_name_;
    QString filter = kSaveFilters.front();
    const std::optional<QString> path = kit::save_file_name_under_final_name(
        dialogs_, this, QStringLiteral("Save As"), start, kSaveFilters, filter, windowTitle(),
        with_filter_extension);
    return path && write_file(*path);
}

void TextOutputWindow::print(bool selection_only) {
    QString selected = editor_->textCursor().selectedText();
    if (selection_only && selected.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs_.setup_printer(this, printer, selection_only)) return;
    // The dialog may have turned Print Selection into a print of all or some pages.
    const QString text = printer.printRange() == QPrinter::Selection && !selected.isEmpty()
                             ? selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                             : typed_text(*editor_->document());
    const QStringList lines = text.split(QLatin1Char('\n'));
    PrintOutcome outcome;
    {
        kit::ProgressDialog progress(this, windowTitle(), QStringLiteral("Printing..."));
        outcome = print_text(printer, lines, editor_->font(), progress);
    }
    switch (outcome.result) {
        case PrintOutcome::printed:
        case PrintOutcome::cancelled:
            return;
        case PrintOutcome::no_pages:
            show_message(kit::pages_outside_document(printer, outcome.page_count,
                                                     QStringLiteral("the text")),
                         kit::Icon::information);
            return;
        case PrintOutcome::failed:
            show_message(kit::print_failure(printer), kit::Icon::stop);
            return;
    }
}

bool TextOutputWindow::find_next(const QString& what, bool match_case) {
    if (what.isEmpty()) return false;
    last_search_ = what;
    last_match_case_ = match_case;
    const QTextDocument::FindFlags flags =
        match_case ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    if (editor_->find(what, flags)) return true;
    show_message(QStringLiteral("Cannot find \"%1\"").arg(what), kit::Icon::information);
    return false;
}

void TextOutputWindow::replace(const QString& what, const QString& with, bool match_case) {
    QTextCursor cursor = editor_->textCursor();
    const Qt::CaseSensitivity cs = match_case ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.hasSelection() && cursor.selectedText().compare(what, cs) == 0) {
        cursor.insertText(with);
    }
    find_next(what, match_case);
}

int TextOutputWindow::replace_all(const QString& what, const QString& with, bool match_case) {
    if (what.isEmpty()) return 0;
    const QTextDocument::FindFlags flags =
        match_case ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextDocument* doc = editor_->document();
    QTextCursor edit(doc);
    edit.beginEditBlock();  // one Undo takes back the whole replacement
    int count = 0;
    QTextCursor found = doc->find(what, 0, flags);
    while (!found.isNull()) {
        found.insertText(with);
        ++count;
        found = doc->find(what, found.position(), flags);
    }
    edit.endEditBlock();
    last_search_ = what;
    last_match_case_ = match_case;
    return count;
}

void TextOutputWindow::open_find(bool replace_mode) {
    if (!find_dialog_) {
        find_dialog_ = new FindDialog(this);
        connect(find_dialog_, &FindDialog::find_next_requested, this,
                [this] { find_next(find_dialog_->find_text(), find_dialog_->match_case()); });
        connect(find_dialog_, &FindDialog::replace_requested, this, [this] {
            replace(find_dialog_->find_text(), find_dialog_->replace_text(),
                    find_dialog_->match_case());
        });
        connect(find_dialog_, &FindDialog::replace_all_requested, this, [this] {
            replace_all(find_dialog_->find_text(), find_dialog_->replace_text(),
                        find_dialog_->match_case());
        });
    }
    const QString selected = editor_->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        find_dialog_->set_find_text(selected);
    }
    find_dialog_->open_for(replace_mode);
}

void TextOutputWindow::find_again() {
    if (last_search_.isEmpty()) {
        open_find(false);
        return;
    }
    find_next(last_search_, last_match_case_);
}

void TextOutputWindow::exit_command() {
    if (busy_) return;  // the program cannot end while a command runs
    if (is_modified()) {
        const std::string question = save_changes_question(file_name_.toStdString());
        const kit::Answer answer = dialogs_.message_box(
            this, {windowTitle(), QString::fromStdString(question), kit::Buttons::yes_no_cancel,
                   kit::Icon::exclamation, kit::Answer::yes});
        if (answer == kit::Answer::cancel) return;
        if (answer == kit::Answer::yes && !save()) return;
    }
    emit close_requested();
}

void TextOutputWindow::offer_save_before_end() {
    while (is_modified()) {
        const std::string question = save_changes_question(file_name_.toStdString());
        const kit::Answer answer = dialogs_.message_box(
            this, {windowTitle(), QString::fromStdString(question), kit::Buttons::yes_no,
                   kit::Icon::exclamation, kit::Answer::yes});
        if (answer != kit::Answer::yes || save()) return;
    }
}

void TextOutputWindow::set_busy(bool busy) {
    busy_ = busy;
    menuBar()->setEnabled(!busy);
}

void TextOutputWindow::closeEvent(QCloseEvent* event) {
    // The window has no close box; a close forced by the window manager is taken as
    // File Exit, so unsaved output is not lost without a question.
    event->ignore();
    exit_command();
}

}  // namespace kovra
