/*
 * Tests that drive TextOutputWindow through a testing::ScriptedDialogs in place of real dialogs.
 * Each test builds a window, fills its editor with append_program_line or setPlainText, and
 * scripts what the dialogs will return: save names, filters, answers and print settings. It then
 * checks the editor text, the status bar labels, the message boxes and choosers the dialogs
 * recorded, and the files written. Printed output is checked by printing to PDF files and reading
 * them back as lines or words. init resets the scripted dialogs before every test function, so
 * recorded boxes and choosers always start empty.
 */
#include "text_output_window.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <functional>

#include "find_dialog.h"
#include "full_disk.h"
#include "gui/kit/editor_output.h"
#include "pdf_pages.h"
#include "temp_dir.h"
#include "testing/gui/qt_paths.h"
#include "testing/gui/scripted_dialogs.h"
#include "testing/gui/widgets.h"

using namespace kovra;

namespace {

// What a part of the window's status bar shows, the part found by its name.
QString status_text(const TextOutputWindow& w, const char* part) {
    // The part names are the object names the window gives its status labels, so a label renamed
    // there breaks these lookups.
    return testing::child<QLabel>(w, QString::fromLatin1(part))->text();
}

// Matches menu and item by their exact text, mnemonic ampersands included, for example "&File" and
// "Save &As". Returns nullptr when no menu of that text holds the item.
QAction* find_action(QMenuBar* bar, const QString& menu, const QString& text) {
    for (QAction* m : bar->actions()) {
        // Menu bar actions without a submenu are skipped, and so is every menu whose text differs.
        if (m->text() != menu || !m->menu()) continue;
        for (QAction* a : m->menu()->actions()) {
            if (a->text() == text) return a;
        }
    }
    // Some callers dereference the result without a check, so a renamed menu item makes those
    // tests crash instead of fail.
    return nullptr;
}

// Clipboard data whose owner has gone: it names a text once, and then nothing, and
// gives no data.
class VanishedOwnerData : public QMimeData {
  public:
    // The first call advertises plain text and every later call advertises nothing. This mimics an
    // owner that goes away between a paste asking for the formats and asking for the data.
    QStringList formats() const override {
        if (asked_) return {};
        asked_ = true;
        return {QStringLiteral("text/plain")};
    }

  protected:
    // Any format yields an invalid QVariant, so even the text named by the first formats() call
    // brings no data.
    QVariant retrieveData(const QString&, QMetaType) const override { return {}; }

  private:
    // It is mutable because formats() is const but must remember that it was asked.
    mutable bool asked_ = false;
};

// The clipboard contents that the paste test walks through, one data row each.
enum class ClipboardState { nothing, no_formats, text, image_only, vanished_owner };

// Each call replaces whatever the clipboard held. QClipboard takes ownership of the QMimeData
// given to setMimeData, so the new objects here are not deleted by the test.
void set_clipboard(ClipboardState state) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (state) {
        case ClipboardState::nothing:
            // It leaves the clipboard with no data at all, unlike no_formats, which sets a data
            // object that names no format.
            clipboard->clear();
            break;
        case ClipboardState::no_formats:  // what X11 offers when nobody owns the clipboard
            clipboard->setMimeData(new QMimeData);
            break;
        case ClipboardState::text:
            clipboard->setText(QStringLiteral("cod"));
            break;
        case ClipboardState::image_only: {
            // An 8 by 8 image gives the clipboard content without any text, so a paste must insert
            // nothing.
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::blue);
            clipboard->setImage(image);
            break;
        }
        case ClipboardState::vanished_owner:
            clipboard->setMimeData(new VanishedOwnerData);
            break;
    }
}

// The user's choices in the print dialog.
using PrintSettings = std::function<void(QPrinter&)>;

// The pages of a printed PDF file, each with its lines (page numbers included), as
// pdftotext reads them; fails the test when it cannot.
std::vector<QStringList> printed_pages(const QString& pdf) {
    // pdf_pages gives an empty optional when the PDF cannot be read.
    const auto pages = test_helpers::pdf_pages(pdf);
    if (!pages) {
        // The test fails here, and the empty vector returned makes any following comparison fail
        // too, rather than dereferencing nothing.
        QTest::qFail(qPrintable("pdftotext (package poppler-utils) cannot read " + pdf), __FILE__,
                     __LINE__);
        return {};
    }
    return *pages;
}

// The lines of a text as a print of it reads: runs of blanks made one, empty lines left
// out.
QStringList shown_lines(const QString& text) {
    // For example, "  a   b \n\n c" gives {"a b", "c"}. simplified trims the ends and turns each
    // run of whitespace into one blank, matching how the printed lines read back.
    QStringList lines;
    for (const QString& line : text.split('\n'))
        if (!line.simplified().isEmpty()) lines << line.simplified();
    return lines;
}

// The text window's text after the turbot import and Analysis Standard.
QString golden_turbot_report() {
    // If the golden file cannot be opened, the empty string is returned and the print tests that
    // use it fail on their page checks.
    QFile file(QStringLiteral(TEST_DATA_DIR "/golden/tur.27.4_IBP2018/text.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    // Carriage returns are removed so the line ends match the editor's, and one final newline is
    // dropped so the text ends with its last line.
    text.remove('\r');
    if (text.endsWith('\n')) text.chop(1);
    return text;
}

}  // namespace

// These declarations let QTest data columns and QFETCH carry the enum and the std::function
// settings.
Q_DECLARE_METATYPE(ClipboardState)
Q_DECLARE_METATYPE(PrintSettings)

class TextOutputWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before each test function and each data row.
    void init();

    // Each private slot below is a test function. A name ending in _data supplies the rows for the
    // slot of the same name without it.
    void editorAndMenus();
    void fontIsCourierNewOrAFixedPitchFamily();
    void statusShowsCaretAndInsertMode();
    void pasteIsSafeInEveryClipboardState_data();
    void pasteIsSafeInEveryClipboardState();
    void statusShowsTheLockKeysWhereKnown();
    void saveAsksForANameOnlyTheFirstTime();
    void saveAddsTheExtensionOfTheChosenFilter();
    void findAndReplace();
    void findAndReplaceEachShowAtTheirOwnSize_data();
    void findAndReplaceEachShowAtTheirOwnSize();
    void printsTheTextOrTheSelection();
    void printsEveryLineWholeOnNumberedPages();
    void printsThePagesCopiesAndOrientationChosen_data();
    void printsThePagesCopiesAndOrientationChosen();
    void cancelledPrintLeavesNoFile();
    void noBreakSpacesAreSavedAndPrintedAsTyped();
    void tabsStopAtEveryEighthColumn_data();
    void tabsStopAtEveryEighthColumn();
    void aVeryWideLineIsSetSmallerAloneInPrint();
    void aFileCutShortKeepsTheOlderFileAndIsTold_data();
    void aFileCutShortKeepsTheOlderFileAndIsTold();

  private:
    // Every window keeps a reference to this object, so it is a member that outlives each window.
    // Tests assign {} to it instead of replacing it, which keeps those references valid.
    testing::ScriptedDialogs dialogs_;
    // One temporary directory serves every test. Tests use distinct file names in it, except where
    // a test rewrites its own file, as with selection.pdf and wide.pdf.
    test_helpers::TempDir dir_{"kovra-text"};
};

void TextOutputWindowTest::init() {
    dialogs_ = {};
}

// Checks the editor settings and every menu item with its shortcut.
void TextOutputWindowTest::editorAndMenus() {
    TextOutputWindow w("KOVRA 3.0 : Text output", QIcon(), dialogs_, nullptr);
    QPlainTextEdit* e = w.editor();
    QVERIFY(QFontInfo(e->font()).fixedPitch());
    QCOMPARE(e->font().pointSize(), 8);
    QCOMPARE(e->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!e->isReadOnly());
    QCOMPARE(e->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // An empty shortcut string means the item has no shortcut, since an empty QKeySequence
    // converts to an empty string.
    struct Item {
        const char* menu;
        const char* text;
        const char* shortcut;
    };
    const Item items[] = {
        {"&File", "&Save", "Ctrl+S"},
        {"&File", "Save &As", "F12"},
        {"&File", "&Print", "Ctrl+P"},
        {"&File", "Prin&t Selection", ""},
        {"&File", "E&xit", ""},
        {"&Edit", "&Undo", "Ctrl+Z"},
        {"&Edit", "&Redo", "Ctrl+Y"},
        {"&Edit", "Cu&t", "Ctrl+X"},
        {"&Edit", "&Copy", "Ctrl+C"},
        {"&Edit", "&Paste", "Ctrl+V"},
        {"&Edit", "&Delete", "Del"},
        {"&Edit", "Select &All", "Ctrl+A"},
        {"&Search", "&Find", "Ctrl+F"},
        {"&Search", "Find &Next", "F3"},
        {"&Search", "&Replace", "Ctrl+H"},
    };
    // QVERIFY2 names the missing item when the lookup fails, before its shortcut is compared.
    for (const Item& item : items) {
        QAction* a = find_action(w.menuBar(), item.menu, item.text);
        QVERIFY2(a, item.text);
        QCOMPARE(a->shortcut().toString(), QString(item.shortcut));
    }
    // With a custom policy the editor shows no built-in menu and emits customContextMenuRequested
    // for the window to handle.
    QCOMPARE(e->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Courier New as fontconfig answers for it: the font itself, or a metric-compatible
// family (scripts/setup.sh installs Liberation Mono), never the desktop's monospace
// family, which Qt need not take as fixed-pitch (Noto Sans Mono). A request that comes
// out proportional falls back to a fixed-pitch family of the same size.
void TextOutputWindowTest::fontIsCourierNewOrAFixedPitchFamily() {
    // QFontInfo reports the family actually matched, not the one requested. That is why a
    // metric-compatible substitute is accepted here.
    const QFontInfo courier(text_window_font());
    QVERIFY2(QStringList({"Courier New", "Liberation Mono", "Cousine"}).contains(courier.family()),
             qPrintable(courier.family()));
    QVERIFY(courier.fixedPitch());
    QCOMPARE(text_window_font().pointSize(), 8);

    // Two proportional families at 11 points: the fallback must be fixed-pitch and keep size 11.
    for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
        QFont proportional(QString::fromLatin1(family));
        proportional.setPointSize(11);
        // This guards the premise that these families really come out proportional on the machine
        // running the test.
        QVERIFY(!QFontInfo(proportional).fixedPitch());
        const QFont fixed = fixed_pitch_font(proportional);
        QVERIFY2(QFontInfo(fixed).fixedPitch(), qPrintable(QFontInfo(fixed).family()));
        QCOMPARE(fixed.pointSize(), 11);
    }
}

// The pasted column is what each paste must add: "cod" for the text state and nothing for every
// other state.
void TextOutputWindowTest::pasteIsSafeInEveryClipboardState_data() {
    QTest::addColumn<ClipboardState>("state");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("nothing") << ClipboardState::nothing << QString();
    QTest::newRow("no formats") << ClipboardState::no_formats << QString();
    QTest::newRow("text") << ClipboardState::text << QStringLiteral("cod");
    QTest::newRow("image only") << ClipboardState::image_only << QString();
    QTest::newRow("vanished owner") << ClipboardState::vanished_owner << QString();
}

// Ctrl+V, Shift+Insert, Edit Paste and the editor's own paste, in every state of the
// clipboard: the text is pasted, anything else leaves the window as it was.
void TextOutputWindowTest::pasteIsSafeInEveryClipboardState() {
    QFETCH(ClipboardState, state);
    QFETCH(QString, pasted);
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    kit::append_program_line(*w.editor(), "KOVRA 3.0 ");
    // The caret goes to the end so that each paste appends to the text.
    w.editor()->moveCursor(QTextCursor::End);
    QAction* paste = find_action(w.menuBar(), "&Edit", "&Paste");
    QVERIFY(paste);

    QString expected = w.editor()->toPlainText();
    // These are the four routes to a paste: two key sequences, the menu action and
    // QPlainTextEdit::paste.
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier); },
        [&] { QTest::keyClick(w.editor(), Qt::Key_Insert, Qt::ShiftModifier); },
        [&] { paste->trigger(); },
        [&] { w.editor()->paste(); },
    };
    for (const auto& way : ways) {
        // The clipboard is set again before each route. VanishedOwnerData names its format only
        // once, and each route must start from the same state.
        set_clipboard(state);
        way();
        // With text on the clipboard, the editor ends with "cod" four times after the program
        // line; in every other state it stays unchanged.
        expected += pasted;
        QCOMPARE(w.editor()->toPlainText(), expected);
    }
    // The clipboard is cleared so that no later test finds this test's data.
    QGuiApplication::clipboard()->clear();
}

void TextOutputWindowTest::statusShowsCaretAndInsertMode() {
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    QCOMPARE(status_text(w, "position"), QString("Line:1   Col:1"));
    QCOMPARE(status_text(w, "mode"), QString("INS"));
    kit::append_program_line(*w.editor(), "first");
    kit::append_program_line(*w.editor(), "second");
    QTextCursor c = w.editor()->textCursor();
    c.setPosition(8);  // "se|cond"
    w.editor()->setTextCursor(c);
    QCOMPARE(status_text(w, "position"), QString("Line:2   Col:3"));

    // Insert switches the editor to overwrite, so typing X replaces the "c" instead of inserting
    // before it.
    QTest::keyClick(w.editor(), Qt::Key_Insert);
    QCOMPARE(status_text(w, "mode"), QString("OVR"));
    QTest::keyClick(w.editor(), Qt::Key_X);
    QCOMPARE(w.editor()->toPlainText(), QString("first\nsexond\n"));
    QTest::keyClick(w.editor(), Qt::Key_Insert);
    QCOMPARE(status_text(w, "mode"), QString("INS"));
    // The caret is now after the "x", so Delete removes the "o": "sexond" becomes "sexnd".
    QTest::keyClick(w.editor(), Qt::Key_Delete);  // the character after the caret
    QCOMPARE(w.editor()->toPlainText(), QString("first\nsexnd\n"));
    w.editor()->selectAll();
    // Edit Delete with everything selected removes the whole text.
    find_action(w.menuBar(), "&Edit", "&Delete")->trigger();
    QCOMPARE(w.editor()->toPlainText(), QString());
}

void TextOutputWindowTest::statusShowsTheLockKeysWhereKnown() {
    using kit::LockState;
    // The offscreen platform cannot tell the states: the parts stay blank.
    const kit::LockKeyStates offscreen = kit::lock_key_states();
    QVERIFY(offscreen.caps == LockState::unknown && offscreen.num == LockState::unknown);
    {
        // This block destroys the first window before the second is built with a reader the test
        // controls.
        TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
        QCOMPARE(status_text(w, "caps"), QString());
        QCOMPARE(status_text(w, "num"), QString());
    }

    // The lambda captures locks by reference, so each assignment below changes what the window
    // reads next. The states are read at construction, on a key, on focus and on the timer.
    kit::LockKeyStates locks{LockState::on, LockState::off};
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr, [&locks] { return locks; });
    QCOMPARE(status_text(w, "caps"), QString("CAPS"));
    QCOMPARE(status_text(w, "num"), QString());

    locks = {LockState::off, LockState::on};
    QTest::keyClick(w.editor(), Qt::Key_NumLock);  // read again on a key
    QCOMPARE(status_text(w, "caps"), QString());
    QCOMPARE(status_text(w, "num"), QString("NUM"));

    // An unknown state shows blank, the same as off.
    locks = {LockState::on, LockState::unknown};
    QFocusEvent focus_in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w.editor(), &focus_in);  // and when the text gets the focus
    QCOMPARE(status_text(w, "caps"), QString("CAPS"));
    QCOMPARE(status_text(w, "num"), QString());

    w.show();  // while shown, also on a timer: the lock may change in another program
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    locks = {LockState::off, LockState::on};
    // QTRY_COMPARE keeps polling only for its default timeout of a few seconds. The window's timer
    // must fire within that time for the label to change without any event from the test.
    QTRY_COMPARE(status_text(w, "num"), QString("NUM"));
    QCOMPARE(status_text(w, "caps"), QString());
}

void TextOutputWindowTest::saveAsksForANameOnlyTheFirstTime() {
    // The chooser must start in the current directory, and saving must not change it; both are
    // checked below.
    const QString cwd = QDir::currentPath();
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    kit::append_program_line(*w.editor(), "KOVRA 3.0 ");
    // The upper-case ".TXT" name is kept as given. It also shows that a name with an extension
    // gains nothing.
    const QString path = testing::qt_path(dir_ / "run.TXT");
    dialogs_.save_names = {path};
    QVERIFY(w.save());
    QCOMPARE(dialogs_.choosers.size(), std::size_t{1});
    QCOMPARE(dialogs_.choosers[0].filters, QStringList({"Text Files (*.TXT)", "All Files (*.*)"}));
    QCOMPARE(dialogs_.choosers[0].start, cwd);
    QVERIFY(!w.is_modified());

    kit::append_program_line(*w.editor(), "more");
    QVERIFY(w.is_modified());
    // The window knows the file now: Exit asks about it by name.
    dialogs_.answers = {kit::Answer::cancel};
    w.exit_command();
    // Native separators are used, so on Windows the message shows backslashes.
    QCOMPARE(dialogs_.boxes.back().text,
             "Do you want to save changes to " + QDir::toNativeSeparators(path) + "?");
    QVERIFY(w.save());  // to the same file, without a dialog
    QCOMPARE(dialogs_.choosers.size(), std::size_t{1});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every line is written with CRLF, including the last one, which append_program_line ends with
    // a newline.
    QCOMPARE(f.readAll(), QByteArray("KOVRA 3.0 \r\nmore\r\n"));
    QCOMPARE(QDir::currentPath(), cwd);

    // std::nullopt makes the scripted chooser answer as if the user cancelled.
    dialogs_.save_names = {std::nullopt};
    QVERIFY(!w.save_as());  // Save As always asks; cancelled
    QCOMPARE(dialogs_.choosers.size(), std::size_t{2});
    // Save As starts at the file of the last save, in native form.
    QCOMPARE(dialogs_.choosers[1].start, QDir::toNativeSeparators(path));
}

void TextOutputWindowTest::saveAddsTheExtensionOfTheChosenFilter() {
    const QString text_files = "Text Files (*.TXT)", all_files = "All Files (*.*)";
    struct Case {
        const char* typed;
        QString filter;
        const char* written;
    };
    // The extension is added in lower case only under Text Files, and only to a name without one.
    // A trailing dot counts as none ("report." becomes "report.txt"), an extension of any case is
    // kept, and All Files adds nothing.
    const Case cases[] = {
        {"report", text_files, "report.txt"},
        {"report.", text_files, "report.txt"},
        {"report.log", text_files, "report.log"},
        {"report.TXT", text_files, "report.TXT"},
        {"notes", all_files, "notes"},
    };
    for (const Case& c : cases) {
        dialogs_ = {};
        TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
        kit::append_program_line(*w.editor(), "KOVRA 3.0 ");
        // Each case gets its own folder named after the typed name, so the folder listing shows
        // only the file that case wrote.
        const QString folder = testing::qt_path(dir_ / c.typed);
        QVERIFY(QDir().mkpath(folder));
        dialogs_.save_names = {folder + "/" + c.typed};
        dialogs_.save_filters = {c.filter};
        QVERIFY2(w.save_as(), c.typed);
        // The chooser opens with Text Files selected, whichever filter the user then picks.
        QCOMPARE(dialogs_.choosers.at(0).filter, text_files);  // shown first
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{c.written});
        // No box is expected, because no file of the final name existed to ask about.
        QVERIFY(dialogs_.boxes.empty());
        // Save goes on writing that file, without asking.
        kit::append_program_line(*w.editor(), "more");
        QVERIFY(w.save());
        QCOMPARE(dialogs_.choosers.size(), std::size_t{1});
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{c.written});
    }

    // A name that gained the extension is another file than the one the dialog asked
    // about: replacing it is asked here. No keeps it and asks for a name again; Yes
    // replaces it.
    dialogs_ = {};
    const QString folder = testing::qt_path(dir_ / "replace");
    QVERIFY(QDir().mkpath(folder));
    QFile kept(folder + "/run.txt");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    TextOutputWindow w("KOVRA 3.0 : Text output", QIcon(), dialogs_, nullptr);
    kit::append_program_line(*w.editor(), "new");
    // The user types "run" twice. The first answer, No, refuses to replace run.txt and leads to a
    // second chooser; the second answer, Yes, replaces it.
    dialogs_.save_names = {folder + "/run", folder + "/run"};
    dialogs_.answers = {kit::Answer::no, kit::Answer::yes};
    QVERIFY(w.save_as());
    QCOMPARE(dialogs_.choosers.size(), std::size_t{2});
    // The second chooser starts at the name with its extension, unlike the start checks above,
    // which use native separators.
    QCOMPARE(dialogs_.choosers[1].start, folder + "/run.txt");
    QCOMPARE(dialogs_.boxes.size(), std::size_t{2});
    QCOMPARE(dialogs_.boxes[0].title, QString("KOVRA 3.0 : Text output"));
    QCOMPARE(dialogs_.boxes[0].text,
             QString("run.txt already exists.\nDo you want to replace it?"));
    QCOMPARE(dialogs_.boxes[0].buttons, kit::Buttons::yes_no);
    // The replace question defaults to No, so pressing Enter keeps the older file.
    QCOMPARE(dialogs_.boxes[0].default_button, kit::Answer::no);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"run.txt"});
    // Reading run.txt again shows the new text with CRLF, which proves it was replaced and not
    // written beside it.
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("new\r\n"));
}

void TextOutputWindowTest::findAndReplace() {
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    // "cod" stands at offsets 0, 9 (as "COD") and 18.
    w.editor()->setPlainText("cod ling COD hake cod");
    w.editor()->moveCursor(QTextCursor::Start);
    QVERIFY(w.find_next("cod", false));
    QCOMPARE(w.editor()->textCursor().selectionStart(), 0);
    // Each search starts after the previous match, so ignoring case finds "COD" at 9 and not the
    // "cod" at 0 again.
    QVERIFY(w.find_next("cod", false));
    QCOMPARE(w.editor()->textCursor().selectionStart(), 9);  // "COD": case ignored
    QVERIFY(w.find_next("cod", true));
    QCOMPARE(w.editor()->textCursor().selectionStart(), 18);
    // The search does not wrap around to the start of the text; it reports the miss in a box.
    QVERIFY(!w.find_next("cod", true));  // no further match: the user is told
    QCOMPARE(dialogs_.boxes.size(), std::size_t{1});
    QCOMPARE(dialogs_.boxes[0].text, QString("Cannot find \"cod\""));

    w.editor()->moveCursor(QTextCursor::Start);
    // find_next selects "ling" first, because replace acts on the selected match.
    w.find_next("ling", true);
    w.replace("ling", "saithe", true);
    QCOMPARE(w.editor()->toPlainText(), QString("cod saithe COD hake cod"));
    // replace_all also replaces the "cod" at 0, which lies before the caret, so it covers the
    // whole text whatever the caret position.
    QCOMPARE(w.replace_all("cod", "haddock", false), 3);
    QCOMPARE(w.editor()->toPlainText(), QString("haddock saithe haddock hake haddock"));
    w.editor()->undo();  // one Undo takes back the whole replacement
    QCOMPARE(w.editor()->toPlainText(), QString("cod saithe COD hake cod"));
}

// Each row ends on a different dialog, opened after some other dialog has been shown.
void TextOutputWindowTest::findAndReplaceEachShowAtTheirOwnSize_data() {
    // The dialogs the user opens in turn from the Search menu: F for Find, R for Replace,
    // C for the Cancel of the one open.
    QTest::addColumn<QString>("steps");
    QTest::newRow("Replace, then Find") << "RF";
    QTest::newRow("Replace, Cancel, Find") << "RCF";
    QTest::newRow("Find, then Replace") << "FR";
    QTest::newRow("Find, Replace, Find") << "FRF";
    QTest::newRow("Replace, Find, Replace") << "RFR";
}

// Find and Replace share one dialog; each shows at the size it has when opened first,
// whatever the user opened before it.
void TextOutputWindowTest::findAndReplaceEachShowAtTheirOwnSize() {
    QFETCH(QString, steps);
    // C clicks the Cancel button of the dialog currently open; F and R trigger the Search menu
    // items.
    const auto open = [](TextOutputWindow& w, QChar step) {
        if (step == 'C') {
            auto* dialog = w.findChild<FindDialog*>();
            for (auto* b : dialog->findChildren<QPushButton*>())
                if (b->text() == "Cancel") QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
        find_action(w.menuBar(), "&Search", step == 'F' ? "&Find" : "&Replace")->trigger();
    };
    // The reference size comes from a fresh window in which the last step's dialog is the first
    // ever opened. The size is copied before that window is destroyed.
    const auto own_size = [&](QChar step) {
        TextOutputWindow fresh("caption", QIcon(), dialogs_, nullptr);
        fresh.show();
        open(fresh, step);
        return fresh.findChild<FindDialog*>()->size();
    };

    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QChar step : steps) {
        open(w, step);
        // Pending events run here so each dialog's show, hide or resize has taken effect before
        // the next step.
        QCoreApplication::processEvents();
    }
    // findChild returns the single dialog that Find and Replace share in this window.
    auto* dialog = w.findChild<FindDialog*>();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), steps.back() == 'F' ? "Find" : "Replace");
    QCOMPARE(dialog->size(), own_size(steps.back()));
}

void TextOutputWindowTest::printsTheTextOrTheSelection() {
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    kit::append_program_line(*w.editor(), "KOVRA 3.0 ");
    kit::append_program_line(*w.editor(), "Run performed at 09:05:03 on 07/03/2001");
    kit::append_program_line(*w.editor(), "Fitting model...");

    // Print Selection with nothing selected returns before the print set-up, so no request is
    // counted.
    w.print(true);  // nothing selected: nothing to print
    QCOMPARE(dialogs_.print_requests, 0);

    // No PDF path is scripted yet, so the set-up ends as cancelled: one request is counted and
    // nothing is printed.
    w.print(false);  // set-up cancelled
    QCOMPARE(dialogs_.print_requests, 1);

    const QString all = testing::qt_path(dir_ / "all.pdf");
    dialogs_.print_to_pdf = all;
    w.print(false);
    // Every page ends with its page number, hence the final "1".
    QCOMPARE(printed_pages(all),
             (std::vector<QStringList>{{"KOVRA 3.0", "Run performed at 09:05:03 on 07/03/2001",
                                        "Fitting model...", "1"}}));

    // The second line and the start of the third.
    QTextCursor cursor(w.editor()->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    w.editor()->setTextCursor(cursor);
    const QString part = testing::qt_path(dir_ / "selection.pdf");
    dialogs_.print_to_pdf = part;
    w.print(true);
    QCOMPARE(
        printed_pages(part),
        (std::vector<QStringList>{{"Run performed at 09:05:03 on 07/03/2001", "Fitting", "1"}}));
    // All pages chosen in Print Selection's dialog.
    dialogs_.print_settings = [](QPrinter& printer) { printer.setPrintRange(QPrinter::AllPages); };
    w.print(true);
    QCOMPARE(printed_pages(part), printed_pages(all));
    QVERIFY(dialogs_.boxes.empty());

    // A file that cannot be written: said so, and nothing is left.
    const QString missing = testing::qt_path(dir_ / "missing" / "all.pdf");
    dialogs_.print_to_pdf = missing;
    w.print(false);
    QCOMPARE(dialogs_.boxes.size(), std::size_t{1});
    QCOMPARE(dialogs_.boxes[0].text, "Cannot print to the file " + missing + ".");
    QCOMPARE(dialogs_.boxes[0].icon, kit::Icon::stop);
    QVERIFY(!QFileInfo::exists(missing));
}

// The golden turbot report gives the number of pages and the lines compared.
void TextOutputWindowTest::printsEveryLineWholeOnNumberedPages() {
    // The turbot report: tables of 94 characters, and retrospective tables of 224.
    const QString report = golden_turbot_report();
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    w.editor()->setPlainText(report);
    const QString pdf = testing::qt_path(dir_ / "report.pdf");
    dialogs_.print_to_pdf = pdf;
    w.print(false);
    QVERIFY(dialogs_.boxes.empty());
    const std::vector<QStringList> pages = printed_pages(pdf);
    // A report of more than ten pages shows that the page breaks and the numbering hold
    // throughout.
    QVERIFY(pages.size() > 10);
    QStringList lines;
    // The last line of each page must be its number counted from 1. The other lines, joined across
    // pages, must equal the text's non-empty lines, so no line is split, wrapped or lost at a
    // break.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        QCOMPARE(pages[p].last(), QString::number(p + 1));
        lines += pages[p].mid(0, pages[p].size() - 1);
    }
    QCOMPARE(lines, shown_lines(report));
}

void TextOutputWindowTest::printsThePagesCopiesAndOrientationChosen_data() {
    QTest::addColumn<PrintSettings>("settings");
    QTest::addColumn<QStringList>("numbers");  // of the pages printed, in their order
    // Builds the dialog choices for a page range, copy count, collation and page order.
    const auto range = [](int from, int to, int copies, bool collate, bool reverse) {
        return [=](QPrinter& printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
            printer.setCopyCount(copies);
            printer.setCollateCopies(collate);
            if (reverse) printer.setPageOrder(QPrinter::LastPageFirst);
        };
    };
    QTest::newRow("pages 2 to 3") << PrintSettings(range(2, 3, 1, true, false))
                                  << QStringList{"2", "3"};
    // Collated copies repeat the whole range (2, 3, 2, 3); uncollated copies repeat each page in
    // turn (2, 2, 3, 3).
    QTest::newRow("two copies collated")
        << PrintSettings(range(2, 3, 2, true, false)) << QStringList{"2", "3", "2", "3"};
    QTest::newRow("two copies") << PrintSettings(range(2, 3, 2, false, false))
                                << QStringList{"2", "2", "3", "3"};
    // The text fills five pages, so the range 4 to 6 prints 4 and 5, and in reverse order.
    QTest::newRow("last page first")
        << PrintSettings(range(4, 6, 1, true, true)) << QStringList{"5", "4"};
    QTest::newRow("no such pages") << PrintSettings(range(9, 12, 1, true, false)) << QStringList{};
}

void TextOutputWindowTest::printsThePagesCopiesAndOrientationChosen() {
    QFETCH(PrintSettings, settings);
    QFETCH(QStringList, numbers);
    // Five pages of A4 upright.
    QStringList text;
    // With A4 upright, 400 short lines fill exactly five pages, as the check below requires.
    for (int i = 1; i <= 400; ++i) text << QStringLiteral("line %1").arg(i);
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    w.editor()->setPlainText(text.join('\n'));
    const QString pdf = testing::qt_path(dir_ / "pages.pdf");
    dialogs_.print_to_pdf = pdf;
    dialogs_.print_settings = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
    };
    w.print(false);
    const std::vector<QStringList> upright = printed_pages(pdf);
    QCOMPARE(upright.size(), std::size_t{5});
    // The first PDF is removed so that the later check for no file means nothing was written.
    QVERIFY(QFile::remove(pdf));

    dialogs_.print_settings = [&](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        settings(printer);
    };
    w.print(false);
    if (numbers.isEmpty()) {
        QCOMPARE(dialogs_.boxes.size(), std::size_t{1});
        QCOMPARE(dialogs_.boxes[0].text,
                 QString("Pages 9 to 12 cannot be printed: the text fills 5 pages."));
        QVERIFY(!QFileInfo::exists(pdf));
        return;
    }
    QVERIFY(dialogs_.boxes.empty());
    const std::vector<QStringList> pages = printed_pages(pdf);
    QCOMPARE(static_cast<qsizetype>(pages.size()), numbers.size());
    // Each printed page must equal the upright page its number names. With "two copies" (2, 2, 3,
    // 3), pages 0 and 1 match upright[1] and pages 2 and 3 match upright[2].
    for (std::size_t p = 0; p < pages.size(); ++p)
        QCOMPARE(pages[p], upright[numbers[static_cast<qsizetype>(p)].toULongLong() - 1]);

    // Across the page: fewer lines to a page, every one whole.
    dialogs_.print_settings = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    w.print(false);
    const std::vector<QStringList> across = printed_pages(pdf);
    QVERIFY(across.size() > upright.size());
    QStringList lines;
    for (const QStringList& page : across) lines += page.mid(0, page.size() - 1);
    QCOMPARE(lines, text);
}

void TextOutputWindowTest::cancelledPrintLeavesNoFile() {
    // Ten turbot reports: some two hundred pages.
    QStringList reports;
    // Ten copies of the report make the print long enough to still be running when the timer
    // fires.
    for (int i = 0; i < 10; ++i) reports << golden_turbot_report();
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    w.editor()->setPlainText(reports.join('\n'));
    // A separate directory ensures that the listing below sees only this test's file.
    const test_helpers::TempDir dir("kovra-print");
    // The first pass starts with no file of that name; the second starts with an older one that
    // must survive the cancel.
    for (const bool existed : {false, true}) {
        const QString pdf = testing::qt_path(dir / "long.pdf");
        if (existed) {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an earlier print");
        }
        dialogs_.print_to_pdf = pdf;
        bool cancelled = false;
        // While the print runs: its progress, with Cancel.
        QTimer::singleShot(0, &w, [&] {
            if (auto* progress = w.findChild<QProgressDialog*>("progress")) {
                cancelled = true;
                progress->cancel();
            }
        });
        w.print(false);
        QVERIFY(cancelled);
        QVERIFY(!w.findChild<QProgressDialog*>("progress"));
        // Cancelling is not reported to the user as an error.
        QVERIFY(dialogs_.boxes.empty());
        QCOMPARE(QDir(testing::qt_path(dir.path())).entryList(QDir::Files),
                 existed ? QStringList{"long.pdf"} : QStringList{});
        if (existed) {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("an earlier print"));
            // The older file is removed so the directory is left empty.
            QVERIFY(old.remove());
        }
    }
}

// No-break spaces typed into the window stay no-break spaces in the saved file and on
// paper, as do those of the program's own lines.
void TextOutputWindowTest::noBreakSpacesAreSavedAndPrintedAsTyped() {
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    kit::append_program_line(*w.editor(), "Stock\u00A0summary");
    w.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.editor(), QStringLiteral("SSB 1\u00A0200 t\u00A0"));
    const QString typed = QStringLiteral("SSB 1\u00A0200 t\u00A0");
    // toRawText keeps U+00A0 and shows blocks separated by U+2029; toPlainText would turn no-break
    // spaces into plain spaces.
    QCOMPARE(w.editor()->document()->toRawText(), "Stock\u00A0summary\u2029" + typed);

    const QString saved = testing::qt_path(dir_ / "nbsp.txt");
    dialogs_.save_names = {saved};
    QVERIFY(w.save());
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is UTF-8 with CRLF between lines. The typed text has no line end after it, so none
    // is written.
    QCOMPARE(QString::fromUtf8(file.readAll()), "Stock\u00A0summary\r\n" + typed);

    const QString pdf = testing::qt_path(dir_ / "nbsp.pdf");
    dialogs_.print_to_pdf = pdf;
    w.print(false);
    QVERIFY(dialogs_.boxes.empty());
    // The printed text is read with ghostscript_text, and the no-break spaces must appear in it
    // unchanged.
    const std::optional<QString> printed = test_helpers::ghostscript_text(pdf);
    QVERIFY(printed);
    QVERIFY2(printed->contains(QStringLiteral("Stock\u00A0summary")), qPrintable(*printed));
    QVERIFY2(printed->contains(QStringLiteral("1\u00A0200")), qPrintable(*printed));
}

void TextOutputWindowTest::tabsStopAtEveryEighthColumn_data() {
    QTest::addColumn<QString>("tabbed");
    QTest::addColumn<QString>("blanks");  // the same line with its tabs as blanks
    // The tab stops fall at columns 8 and 16. "1234567\tx" advances one column; "12345678\tx"
    // starts at a stop and advances a full eight.
    QTest::newRow("first tab") << "\tx"
                               << "        x";
    QTest::newRow("after a word") << "ssb\tx"
                                  << "ssb     x";
    QTest::newRow("seven columns") << "1234567\tx"
                                   << "1234567 x";
    QTest::newRow("eight columns") << "12345678\tx"
                                   << "12345678        x";
    QTest::newRow("two tabs") << "a\tbc\tx"
                              << "a       bc      x";
}

// Tabs stop where they stop on paper: at every eighth column of the fixed-pitch font.
void TextOutputWindowTest::tabsStopAtEveryEighthColumn() {
    QFETCH(QString, tabbed);
    QFETCH(QString, blanks);
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    w.resize(800, 300);
    // The tabbed line is block 0 and its blank-filled twin is block 1.
    w.editor()->setPlainText(tabbed + "\n" + blanks);
    // Where the x of each line stands.
    auto x_of = [&](int line) {
        QTextCursor cursor(w.editor()->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::Left);
        return w.editor()->cursorRect(cursor).left();
    };
    QCOMPARE(x_of(0), x_of(1));
}

// A line far wider than the page is set small enough to fit; the lines before and after
// it keep the size they have on a page without it.
void TextOutputWindowTest::aVeryWideLineIsSetSmallerAloneInPrint() {
    // The line holds 1500 characters with " mid " at offsets 700 to 704, so "mid" reads back from
    // the PDF as a word of its own.
    const QString wide = QString(1500, QLatin1Char('9')).replace(700, 5, QStringLiteral(" mid "));
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    // Both prints go to wide.pdf, each replacing the last, and come back as words with their
    // boxes, page by page.
    auto words_printed = [&](const QString& text) {
        w.editor()->setPlainText(text);
        const QString pdf = testing::qt_path(dir_ / "wide.pdf");
        dialogs_.print_to_pdf = pdf;
        w.print(false);
        const auto pages = test_helpers::pdf_words(pdf);
        if (!pages) QTest::qFail("pdftotext cannot read the print", __FILE__, __LINE__);
        return pages ? *pages : std::vector<std::vector<test_helpers::PdfWord>>{};
    };
    // It returns 0 when the word is absent, so the checks for a height above 0 also prove the word
    // was printed.
    auto height_of = [](const std::vector<test_helpers::PdfWord>& page, const QString& word) {
        for (const test_helpers::PdfWord& w : page)
            if (w.text == word) return w.box.height();
        return 0.0;
    };
    const auto plain = words_printed("Stock summary\nIFAIL 0 (Good solution)");
    const auto with_wide = words_printed("Stock summary\n" + wide + "\nIFAIL 0 (Good solution)");
    QCOMPARE(plain.size(), std::size_t{1});
    QCOMPARE(with_wide.size(), std::size_t{1});
    for (const char* word : {"Stock", "IFAIL"}) {
        QVERIFY(height_of(plain[0], word) > 0);
        // The lines around the wide one keep exactly the height they have without it.
        QCOMPARE(height_of(with_wide[0], word), height_of(plain[0], word));
    }
    QVERIFY(height_of(with_wide[0], "mid") > 0);
    // "mid" must come out at less than a fifth of the normal height, which shows the wide line
    // alone was set much smaller.
    QVERIFY(height_of(with_wide[0], "mid") < height_of(plain[0], "Stock") / 5);
}

// The same failure is checked for both ways of writing a file.
void TextOutputWindowTest::aFileCutShortKeepsTheOlderFileAndIsTold_data() {
    QTest::addColumn<bool>("print");
    QTest::newRow("save") << false;
    QTest::newRow("print to a PDF file") << true;
}

// A save or a print to a PDF file that fails part-way (here at the file size limit, as a
// disk that fills) says so and leaves the older file of that name as it was.
void TextOutputWindowTest::aFileCutShortKeepsTheOlderFileAndIsTold() {
    QFETCH(bool, print);
    TextOutputWindow w("caption", QIcon(), dialogs_, nullptr);
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("1975      0.80    427.00 %1").arg(i);
    // About 3,000 bytes of text, well above the 1024-byte limit set below.
    w.editor()->setPlainText(lines.join('\n'));  // some 3,000 bytes, more as a PDF file
    const test_helpers::TempDir dir("kovra-cut-short");
    const QString file = testing::qt_path(dir / (print ? "report.pdf" : "report.txt"));
    // The older file is written through the directory path object; file holds the same path as a
    // QString.
    test_helpers::write_file(dir / (print ? "report.pdf" : "report.txt"), "older");
    dialogs_.print_to_pdf = file;
    dialogs_.save_names = {file};

    {
        // The limit holds only within this block, so the checks after it can read and list files
        // freely.
        const test_helpers::FullDisk full(1024);
        if (print)
            w.print(false);
        else
            QVERIFY(!w.save());
    }

    QCOMPARE(dialogs_.boxes.size(), std::size_t{1});
    QCOMPARE(dialogs_.boxes[0].text, print ? "Cannot print to the file " + file + "."
                                           : "Cannot save " + file + ":\nFile too large");
    QCOMPARE(dialogs_.boxes[0].icon, kit::Icon::stop);
    // Hidden files are listed too, so no leftover partial file of any name may remain beside the
    // older file.
    QCOMPARE(QDir(testing::qt_path(dir.path())).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
    QCOMPARE(test_helpers::read_file(dir / (print ? "report.pdf" : "report.txt")),
             std::string("older"));
}

// QTEST_MAIN supplies main, which creates the application and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TextOutputWindowTest)
#include "text_output_window_test.moc"
