// The help window: the contents of the program's help file in a tree beside the page
// shown, with Back, Forward and Contents. The tree opens with its top level expanded, and
// a click on a topic opens it; the links of a page open their targets in the window, and
// only web addresses go to the desktop's browser. There is one for the whole run, created
// at its first use from the help collection beside the program; when the help files
// cannot be opened, a warning box says why. It does not keep the program running: the
// program ends when its main window closes, and the help window with it.
#pragma once

#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>
#include <memory>

class QHelpContentWidget;
class QHelpEngine;

namespace qel {

// Shows the pages of the help file, reading them (and their style sheet) from the help
// engine.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    HelpBrowser(QHelpEngine* engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    QHelpEngine* engine_;
    QUrl page_;  // the page last loaded, against which its links are resolved
};

class HelpViewer : public QMainWindow {
    Q_OBJECT
  public:
    // Each brings the help window up at its page and returns true; when the help files
    // cannot be opened it says so in a box instead and returns false.
    // The table of contents (Help > Help).
    static bool show_contents();
    // The topic of an error box's help context; the contents for a context without one.
    static bool show_context(int help_context);
    // A page of the help file by its name, with or without "#" and an anchor:
    // "015options.htm".
    static bool show_topic(const QString& topic);

    // The collection that the help window opens, set at start-up: qel4win.qhc in the folder
    // of the program. Setting another closes a help window already open.
    static void set_collection_file(const QString& path);

    ~HelpViewer() override;

    // The page is shown in "browser".
    QHelpContentWidget* contents() const;
    // Address of a topic in the help file.
    static QUrl topic_url(const QString& topic);
    // A link of the page shown, as a click on it: a link of the help (to a page, an
    // anchor, or both) opens its target here, a web address in the desktop's browser.
    void follow_link(const QUrl& link);
    static bool is_web_address(const QUrl& url);

  private:
    explicit HelpViewer(std::unique_ptr<QHelpEngine> engine);
    // The help window, opened at first use; null (and `problem` set) when the help files
    // are missing or cannot be read.
    static HelpViewer* open(QString* problem);
    static bool show_url(const QUrl& url);
    // Places the hidden window inside the room of the screen of `asker` (the window the
    // help is asked from; the primary screen without one): the first time at its own size,
    // centred, later where it was left; made smaller where the room is.
    void place_inside_screen(const QWidget* asker);
    void select_in_contents(const QUrl& url);
    void contents_created();
    // Shows the page of a topic of the contents, unless it is shown already.
    void open_page(const QUrl& url);

    std::unique_ptr<QHelpEngine> engine_;
    HelpBrowser* browser_ = nullptr;
    bool placed_ = false;  // once placed, it opens again where it was left
};

}  // namespace qel
