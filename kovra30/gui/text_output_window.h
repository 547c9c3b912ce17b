// The text output window: every text the program reports goes here. The user can
// scroll, edit, search, save and print it; its File Exit ends the program after
// asking about unsaved text.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>

#include "gui/kit/dialogs.h"
#include "gui/kit/lock_keys.h"

namespace kovra {

class FindDialog;

class TextOutputWindow : public QMainWindow {
    Q_OBJECT

  public:
    // An owned top-level window of `owner`, without close, minimise or maximise box.
    // The status bar reads the lock keys through `lock_keys`.
    TextOutputWindow(const QString& caption, const QIcon& icon, kit::Dialogs& dialogs,
                     QWidget* owner, kit::LockKeyReader lock_keys = kit::lock_key_states);

    QPlainTextEdit* editor() const { return editor_; }
    // The text changed since it was last saved; program output counts as a change.
    bool is_modified() const;

    // Save writes to the file of the last save, asking for a name the first time;
    // Save As always asks. False when the user cancelled or the file could not be
    // written (the user has been told why).
    bool save();
    bool save_as();
    // Prints the whole text, or the selection, after the printer set-up.
    void print(bool selection_only);

    // Searching: the next match after the caret, selected; false (after telling the
    // user) when there is none.
    bool find_next(const QString& what, bool match_case);
    // Replaces the selected match, then finds the next one.
    void replace(const QString& what, const QString& with, bool match_case);
    // Replaces every match in the text; the number replaced.
    int replace_all(const QString& what, const QString& with, bool match_case);

    // File Exit: with unsaved text asks "Do you want to save changes?" (Yes, No,
    // Cancel); after No, after a good save, or with nothing unsaved asks the program
    // to end (close_requested).
    void exit_command();

    // Before the program ends on an error: offers to save unsaved text (Yes, No),
    // again after a failed or cancelled save, until it is saved or declined.
    void offer_save_before_end();

    // While a command of the program runs: the menus are greyed, and File Exit and a
    // close forced by the window manager do nothing.
    void set_busy(bool busy);

  signals:
    void close_requested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void create_menus();
    bool write_file(const QString& path);
    void update_status();
    void update_lock_keys();
    void open_find(bool replace);
    void find_again();
    void show_message(const QString& text, kit::Icon icon);

    kit::Dialogs& dialogs_;
    QPlainTextEdit* editor_;
    // The parts of the status bar, named by what they show: "position", "Line:%u   Col:%u"
    // of the caret counted from 1; "caps" and "num", "CAPS" and "NUM" while the lock is
    // on, blank while it is off or where the platform does not tell; "mode", "INS" or
    // "OVR".
    QLabel* position_;
    QLabel* caps_;
    QLabel* num_;
    QLabel* mode_;
    kit::LockKeyReader lock_keys_;
    // The lock keys can change while another program has the keyboard.
    QTimer lock_key_timer_;
    bool lock_keys_known_ = false;
    FindDialog* find_dialog_ = nullptr;
    QString file_name_;
    QString last_search_;
    bool last_match_case_ = false;
    bool busy_ = false;
};

// The font of the text window: Courier New 8 points as the font configuration answers
// for it (where Courier New itself is not installed, a metric-compatible family such as
// Liberation Mono), or a fixed-pitch family at 8 points where that answer is not
// fixed-pitch.
QFont text_window_font();

// `requested` when it comes out fixed-pitch; otherwise, at its size, the system's fixed
// font or, should that not be fixed-pitch either, the first installed family that is.
QFont fixed_pitch_font(const QFont& requested);

}  // namespace kovra
