#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "dialog_prompts.h"
#include "editor_output.h"
#include "menu_registry.h"
#include "status_bar.h"
#include "testing/gui/drawing.h"
#include "testing/gui/scripted_dialogs.h"
#include "testing/gui/widgets.h"

using namespace kovra::kit;

namespace {

// Part n of a window's status bar, found by its name.
QLabel* part(const QMainWindow& window, int n) {
    return kovra::testing::child<QLabel>(window, QStringLiteral("part%1").arg(n));
}

// What a label shows of its text, as it draws it.
QString shown(QLabel& label) {
    return kovra::testing::drawing_of(label).text_list().join(QString());
}

}  // namespace

class KitTest : public QObject {
    Q_OBJECT

  private slots:
    void programLinesGoToTheEndOnLinesOfTheirOwn();
    void outputFollowsTheAttachedEditor();
    void linesOfACommandGoInTogether();
    void statusBarPartsShareTheWidth();
    void statusBarTextWidensItsPartOrIsCutInTheMiddle();
    void menusAreEnabledById();
    void promptsUseTheirIconsAndButtons();
    void messageBoxAnswersFollowTheButtonPressed();
    void messageBoxIsWideEnoughForItsTitle();
};

void KitTest::programLinesGoToTheEndOnLinesOfTheirOwn() {
    QPlainTextEdit editor;
    append_program_line(editor, "KOVRA 3.0 ");
    append_program_line(editor, "");
    QCOMPARE(editor.toPlainText(), QString("KOVRA 3.0 \n\n"));
    QVERIFY(editor.document()->isModified());

    // The user types an unfinished line at the end and moves the caret to the top.
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText("typed");
    editor.moveCursor(QTextCursor::Start);
    append_program_line(editor, "Working directory: /data");
    QCOMPARE(editor.toPlainText(), QString("KOVRA 3.0 \n\ntyped\nWorking directory: /data\n"));

    // Undo takes back the user's own typing only, never the program's lines.
    editor.document()->setModified(false);
    editor.insertPlainText("x");
    editor.undo();
    editor.undo();
    QVERIFY(editor.toPlainText().contains("Working directory: /data"));
    QVERIFY(editor.toPlainText().startsWith("KOVRA 3.0 \n"));
}

void KitTest::outputFollowsTheAttachedEditor() {
    EditorTextOutput out;
    out.text("dropped before any window");  // nothing attached yet: no crash

    QMainWindow first;
    auto* a = new QPlainTextEdit(&first);
    first.setCentralWidget(a);
    out.attach(a, &first);
    out.text("one");
    out.select();
    QVERIFY(first.isVisible());

    QMainWindow second;
    auto* b = new QPlainTextEdit(&second);
    second.setCentralWidget(b);
    out.attach(b, &second);
    out.text("two");
    QCOMPARE(a->toPlainText(), QString("one\n"));
    QCOMPARE(b->toPlainText(), QString("two\n"));

    delete b;
    out.text("after the window went away");  // must not touch a deleted editor
}

// While a command runs, its lines go into the editor together (a long listing took one
// insertion per line, many times slower than writing it), yet every line is in before an
// event loop waits for the user (a question box) and when the command ends.
void KitTest::linesOfACommandGoInTogether() {
    QMainWindow window;
    auto* editor = new QPlainTextEdit(&window);
    window.setCentralWidget(editor);
    window.show();
    EditorTextOutput out;
    out.attach(editor, &window);
    out.text("before the command");
    int insertions = 0;
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [&](int, int, int added) { insertions += added > 0; });

    out.set_keep_painted(true);
    constexpr int kLines = 2000;
    for (int i = 1; i <= kLines; ++i) out.text("listing line " + std::to_string(i));
    QString seen_by_question;
    QEventLoop question;
    QTimer::singleShot(0, &question, [&] {
        seen_by_question = editor->toPlainText();
        question.quit();
    });
    question.exec();
    QVERIFY(seen_by_question.endsWith("listing line 2000\n"));
    out.text("after the answer");
    out.set_keep_painted(false);

    const QStringList lines = editor->toPlainText().split('\n');
    QCOMPARE(lines.size(), kLines + 3);
    QCOMPARE(lines.front(), QString("before the command"));
    QCOMPARE(lines[kLines], QString("listing line 2000"));
    QCOMPARE(lines[kLines + 1], QString("after the answer"));
    // One insertion per paint of the windows (every kLinesPaintedEvery ms), not per line.
    QVERIFY2(insertions < 100, qPrintable(QString::number(insertions)));
    QVERIFY(editor->document()->isModified());
}

void KitTest::statusBarPartsShareTheWidth() {
    QMainWindow window;
    PartStatusBar bar(*window.statusBar(), {2000, 2000, 2000, -1});
    QVERIFY(part(window, 4));
    QVERIFY(!window.findChild<QLabel*>("part5"));
    bar.set_text(2, "/home/user");
    QCOMPARE(part(window, 2)->text(), QString("/home/user"));
    QCOMPARE(part(window, 4)->text(), QString());
    window.resize(1000, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each of the first three takes about a fifth of the bar; the fourth the rest.
    const double total = window.statusBar()->width();
    for (int p = 1; p <= 3; ++p) {
        QVERIFY(std::abs(part(window, p)->width() / total - 0.2) < 0.03);
    }
    QVERIFY(part(window, 4)->width() > part(window, 1)->width());
}

// As in the main window: two captions kept whole, a folder between them that widens its
// part, and an empty fourth part.
void KitTest::statusBarTextWidensItsPartOrIsCutInTheMiddle() {
    QMainWindow window;
    PartStatusBar bar(*window.statusBar(), {2000, 2000, 2000, -1});
    bar.keep_whole(1);
    bar.keep_whole(3);
    bar.widen_to_text(2);
    bar.set_text(1, "Working directory:");
    bar.set_text(3, "Filename:");
    window.resize(500, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* folder = part(window, 2);

    // A folder of 20 characters shows whole, with no tooltip.
    bar.set_text(2, "/home/fisher/surveys");
    QVERIFY(folder->width() >= folder->sizeHint().width());
    QCOMPARE(shown(*folder), QString("/home/fisher/surveys"));
    QCOMPARE(folder->toolTip(), QString());
    QVERIFY(folder->width() > part(window, 3)->width());  // beyond its fifth of the bar

    // A deep one is cut in the middle, and shows whole as the tooltip.
    const QString deep = "/home/fisher/surveys/north-sea/turbot/2018/benchmark/data/final";
    bar.set_text(2, deep);
    QCOMPARE(folder->text(), deep);
    const QString cut = shown(*folder);
    QVERIFY(cut.startsWith("/ho"));
    QVERIFY(cut.endsWith("final"));
    QVERIFY(cut.contains(QChar(0x2026)));
    QCOMPARE(folder->toolTip(), deep);
    for (int p : {1, 3}) {
        QVERIFY(part(window, p)->width() >= part(window, p)->sizeHint().width());
        QCOMPARE(shown(*part(window, p)), part(window, p)->text());
    }
    QVERIFY(part(window, 4)->width() <= 1);
    // The long folder does not keep the window from being made narrow.
    QVERIFY(window.minimumSizeHint().width() < 500);

    // With room, whole again.
    window.resize(1400, 60);
    QTRY_COMPARE(shown(*folder), deep);
    QCOMPARE(folder->toolTip(), QString());
}

void KitTest::menusAreEnabledById() {
    QMainWindow window;
    MenuRegistry menus;
    QMenu* popup = window.menuBar()->addMenu("&Analysis");
    menus.add(40005, popup);
    menus.add(40008, popup->addAction("&Standard"));
    menus.set_enabled(40005, false);
    QCOMPARE(menus.action(40005), popup->menuAction());
    QVERIFY(!popup->isEnabled());
    QVERIFY(!popup->menuAction()->isEnabled());
    QVERIFY(menus.action(40008)->isEnabled());
    // Greying the whole menu bar for a while leaves the popup greyed afterwards.
    window.menuBar()->setEnabled(false);
    window.menuBar()->setEnabled(true);
    QVERIFY(!popup->isEnabled());
    QVERIFY(!popup->menuAction()->isEnabled());
    menus.set_enabled(40005, true);
    QVERIFY(popup->menuAction()->isEnabled());
    QVERIFY(popup->isEnabled());
    menus.set_enabled(12345, false);  // unknown ids are ignored
    QVERIFY(!menus.action(12345));
    QCOMPARE(menus.action(40008)->data().toInt(), 40008);
}

void KitTest::promptsUseTheirIconsAndButtons() {
    kovra::testing::ScriptedDialogs dialogs;
    DialogPrompts prompts(dialogs, nullptr, "KOVRA 3.0 ");
    dialogs.answers = {Answer::yes, Answer::no};
    QVERIFY(prompts.ask_yes_no("Do you wish to re-run from this point?"));
    QVERIFY(!prompts.ask_yes_no("again?"));
    prompts.show_error("Error", "Allocation error for survey");
    QCOMPARE(dialogs.boxes.size(), std::size_t{3});
    QCOMPARE(dialogs.boxes[0].title, QString("KOVRA 3.0 "));
    QCOMPARE(dialogs.boxes[0].buttons, Buttons::yes_no);
    QCOMPARE(dialogs.boxes[0].icon, Icon::question);
    QCOMPARE(dialogs.boxes[0].default_button, Answer::yes);
    QCOMPARE(dialogs.boxes[2].title, QString("Error"));
    QCOMPARE(dialogs.boxes[2].buttons, Buttons::ok);
    QCOMPARE(dialogs.boxes[2].icon, Icon::stop);
}

void KitTest::messageBoxAnswersFollowTheButtonPressed() {
    struct Case {
        Buttons buttons;
        Answer default_button;
        int key;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::yes_no_cancel, Answer::yes, Qt::Key_Return, Answer::yes},
        {Buttons::yes_no_cancel, Answer::no, Qt::Key_Return, Answer::no},
        {Buttons::yes_no_cancel, Answer::yes, Qt::Key_Escape, Answer::cancel},
        {Buttons::yes_no, Answer::yes, Qt::Key_Escape, Answer::no},
        {Buttons::ok_cancel, Answer::ok, Qt::Key_Return, Answer::ok},
        {Buttons::ok_cancel, Answer::ok, Qt::Key_Escape, Answer::cancel},
    };
    SystemDialogs dialogs;
    for (const Case& c : cases) {
        QTimer::singleShot(0, [key = c.key] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        });
        const Answer answer = dialogs.message_box(
            nullptr, {"title", "text", c.buttons, Icon::exclamation, c.default_button});
        QCOMPARE(answer, c.expected);
    }
}

// A short text must not leave the box too narrow for its title: a title bar shows the
// title bold, beside an icon and three buttons, each about a line high, with gaps.
void KitTest::messageBoxIsWideEnoughForItsTitle() {
    SystemDialogs dialogs;
    for (const QString& title : {QStringLiteral("KOVRA 3.0 "), QStringLiteral("Error")}) {
        int width = 0;
        QTimer::singleShot(0, [&width] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            width = box->width();
            QTest::keyClick(box, Qt::Key_Return);
        });
        dialogs.message_box(
            nullptr, {title, "No file selected", Buttons::ok, Icon::information, Answer::ok});
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        QVERIFY2(width >= metrics.horizontalAdvance(title) + 7 * metrics.height(),
                 qPrintable(QStringLiteral("%1: %2 pixels").arg(title).arg(width)));
    }
}

QTEST_MAIN(KitTest)
#include "kit_test.moc"
