/*
 * Tests the help window and the help collection it reads. The tests check that the collection
 * holds every topic and anchor the program opens, that the contents tree and links reach every
 * page, that the pages make certain statements, that the viewer opens at contents, contexts and
 * topics, that clicked links land on their targets, that the tree behaves as described, and that
 * missing or damaged files are reported in one warning box. The helpers read pages through a
 * QHelpEngine of their own, apart from the viewer's. Before each test, `init` sets the collection
 * again, which deletes any help window left by an earlier test.
 */
#include "gui/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "gui/help_topics.h"
#include "temp_dir.h"
#include "testing/modal_dialogs.h"
#include "testing/window_parts.h"

namespace qel {

namespace {

// The path of the built collection comes from the macro QEL_HELP_COLLECTION; `initTestCase` stops
// the run early when no file is there.
const QString kCollection = QStringLiteral(QEL_HELP_COLLECTION);

// The engine looks files up by page alone, so the anchor is dropped before `fileData`, as the
// viewer does.
QUrl page_of(const QUrl& url) {
    QUrl page = url;
    page.setFragment(QString());
    return page;
}

// True when the page's HTML names `anchor` as the target of a link.
bool has_anchor(const QByteArray& html, const QString& anchor) {
    // A plain text search on the raw HTML: for "data-file" it looks for id="data-file" or
    // name="data-file". An anchor written with single quotes or extra spaces would not count.
    const QString text = QString::fromUtf8(html);
    return text.contains(QStringLiteral("id=\"%1\"").arg(anchor)) ||
           text.contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

// Every item of the contents tree, depth first.
void collect(QHelpContentItem* item, QList<QHelpContentItem*>& items) {
    // Pre-order: the item comes before its children, and the children keep their order.
    items.append(item);
    for (int i = 0; i < item->childCount(); ++i) collect(item->child(i), items);
}

// The content model is filled in the background. Unless it already has rows and is not still
// creating, the spy is set up first, so that a signal sent during `createContents` is not missed.
// Then it waits up to 10 seconds. After a time-out it returns what rows there are, so the failure
// shows in the caller's checks.
QList<QHelpContentItem*> contents_items(QHelpContentModel* model) {
    if (model->isCreatingContents() || model->rowCount() == 0) {
        QSignalSpy created(model, &QHelpContentModel::contentsCreated);
        // Creation starts only when it has not started and the model is empty; otherwise it would
        // begin twice.
        if (model->rowCount() == 0 && !model->isCreatingContents())
            model->createContents(QString());
        created.wait(10000);
    }
    QList<QHelpContentItem*> items;
    for (int row = 0; row < model->rowCount(); ++row)
        collect(model->contentItemAt(model->index(row, 0)), items);
    return items;
}

// The contents of the help window's tree.
QHelpContentModel* contents_model(const HelpViewer* viewer) {
    // Null when the tree's model is not a QHelpContentModel.
    return qobject_cast<QHelpContentModel*>(viewer->contents()->model());
}

// A link found in the laid-out document, placed so that a click can be aimed at it.
struct Link {
    int position;  // in the page's document, somewhere inside the link's text
    QString href;
};

// Every link of the page shown, as the user sees them.
QList<Link> links_of(const QTextDocument* document) {
    QList<Link> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that only name an anchor, with no href, are not links and are left out.
            if (f.charFormat().isAnchor() && !f.charFormat().anchorHref().isEmpty())
                links.append({f.position() + f.length() / 2, f.charFormat().anchorHref()});
        }
    return links;
}

// The place of the anchor named `name` in the page shown, or -1.
int anchor_position(const QTextDocument* document, const QString& name) {
    // The first fragment whose anchor names hold `name`, in document order.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name))
                return it.fragment().position();
    return -1;
}

// A click with the mouse on the text at `position` of the browser's page, scrolled into
// view first.
void click_at(QTextBrowser* browser, int position) {
    // Moving the text cursor there and making it visible scrolls the page. `cursorRect` is then in
    // viewport coordinates, so the click lands one pixel right of the caret, inside the character
    // that follows.
    QTextCursor cursor(browser->document());
    cursor.setPosition(position);
    browser->setTextCursor(cursor);
    browser->ensureCursorVisible();
    const QRect caret = browser->cursorRect(cursor);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(caret.left() + 1, caret.center().y()));
}

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

  public slots:
    // The desktop's handler of the addresses the help hands over.
    void opened_outside(const QUrl& url) { outside_ << url; }

  private slots:
    // Every test below reads this collection, so a missing file stops the run before they start.
    void initTestCase() { QVERIFY2(QFile::exists(kCollection), qPrintable(kCollection)); }
    // `set_collection_file` deletes any open help window. Each test therefore starts without one,
    // including after the damaged-file test has pointed the viewer elsewhere.
    void init() {
        problems_.texts.clear();
        HelpViewer::set_collection_file(kCollection);
    }

    // Every topic named in help_topics.h must be a real page of more than 500 bytes, and must hold
    // its anchor when it names one.
    void collection_holds_every_topic_the_program_opens() {
        QHelpEngine engine(kCollection);
        engine.setReadOnly(true);
        QVERIFY2(engine.setupData(), qPrintable(engine.error()));
        QStringList topics = {QLatin1String(help::kContentsTopic),
                              QLatin1String(help::kOptionsTopic),
                              QLatin1String(help::kMainWindowF1Topic)};
        for (const help::ContextTopic& entry : help::kContextTopics)
            topics << QLatin1String(entry.topic);
        // A context added to the table fails here until this count and the range below are changed
        // with it.
        QCOMPARE(std::size(help::kContextTopics), std::size_t{7});
        for (const QString& topic : topics) {
            const QUrl url = HelpViewer::topic_url(topic);
            const QByteArray html = engine.fileData(page_of(url));
            QVERIFY2(html.size() > 500, qPrintable(topic));
            if (url.hasFragment()) QVERIFY2(has_anchor(html, url.fragment()), qPrintable(topic));
        }
        // The test treats contexts 1 to 7 as the ones with a section of their own, and 0 as one
        // without, which falls back to the contents.
        for (int context = 1; context <= 7; ++context)
            QVERIFY(QLatin1String(help::topic_for_context(context)) !=
                    QLatin1String(help::kContentsTopic));
        QCOMPARE(QLatin1String(help::topic_for_context(0)), QLatin1String(help::kContentsTopic));
    }

    // The tree reaches every page, and every link of every page leads to a page of the
    // help file and, when it names one, to an anchor there.
    void contents_and_links_reach_every_page() {
        QHelpEngine engine(kCollection);
        engine.setReadOnly(true);
        QVERIFY(engine.setupData());
        const QList<QUrl> pages =
            engine.files(QLatin1String(help::kNamespace), QStringList(), QStringLiteral("htm"));
        QVERIFY(pages.size() >= 19);

        QSet<QUrl> in_tree;
        // Each item of the tree must open a page that exists. Their pages, without anchors, form
        // the set that every page must be in.
        for (QHelpContentItem* item : contents_items(engine.contentModel())) {
            QVERIFY2(!engine.fileData(item->url()).isEmpty(), qPrintable(item->url().toString()));
            in_tree.insert(page_of(item->url()));
        }
        for (const QUrl& page : pages)
            QVERIFY2(in_tree.contains(page), qPrintable(page.toString()));

        // Every href of the raw HTML, including those of tags other than links, is resolved
        // against its page. It must name a page that exists and an anchor that is there.
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        for (const QUrl& page : pages) {
            const QByteArray html = engine.fileData(page);
            for (const auto& match : href.globalMatch(QString::fromUtf8(html))) {
                const QUrl target = page.resolved(QUrl(match.captured(1)));
                const QString where = page.fileName() + " -> " + match.captured(1);
                const QByteArray data = engine.fileData(page_of(target));
                QVERIFY2(!data.isEmpty(), qPrintable(where));
                if (target.hasFragment())
                    QVERIFY2(has_anchor(data, target.fragment()), qPrintable(where));
            }
        }
    }

    // What the pages say where a user would notice how the program behaves: each entry a
    // page, a statement it makes and one it must not make.
    void pages_say_what_the_program_does() {
        // Each `says` must be in the page and each `never` must not; a null `never` checks
        // nothing.
        QHelpEngine engine(kCollection);
        engine.setReadOnly(true);
        QVERIFY(engine.setupData());
        struct Statement {
            const char* page;
            const char* says;
            const char* never;
        };
        const Statement statements[] = {
            {"012transition.htm", "one simulated year is one class width",
             "still multiplies each year's recruits"},
            {"012transition.htm", "Nothing is drawn at random", "keep the variance at 0"},
            {"012transition.htm", "A plus class starts with its equilibrium stock", nullptr},
            {"012transition.htm", "each class is counted once", nullptr},
            {"012transition.htm", "empty or does not hold a number is refused", nullptr},
            {"014sensitivity.htm", "It asks only then",
             "When L\u221e is to be lowered below the lower limit"},
            {"014sensitivity.htm", "the list enabled", nullptr},
            {"018messages.htm", "values lay past the end of", "read as 0 without a message"},
            {"006file_formats.htm", "a message then says how many", "without a message"},
            {"006file_formats.htm", "a message names the first value not read", nullptr},
            {"018messages.htm", "Not every value of ... was read", nullptr},
            {"017graph_assistant.htm", "At each Plot the assistant charts the series",
             "takes the series of its source window when it opens"},
            {"010result_windows.htm", "Results of an earlier data set", "refreshed every time"},
            {"003main_window.htm", "earlier data set", "refreshed every time"},
            {"004data_file.htm", "keeps the catch already typed", "start again with File"},
            {"005parameter_file.htm", "shows the other values at once", "open the file again"},
            {"013assistants.htm", "when you press Try", "when you leave the field"},
            {"016size_to_age.htm", "runs a VPA of its own", "Run a VPA on the size data first"},
            {"018messages.htm", "The file is read whole before the run",
             "The change of that year is not made"},
        };
        for (const Statement& s : statements) {
            QTextDocument page;
            page.setHtml(QString::fromUtf8(engine.fileData(HelpViewer::topic_url(s.page))));
            // The text is laid out as the browser would show it and simplified, so line breaks and
            // runs of spaces in the HTML do not split a phrase.
            const QString text = page.toPlainText().simplified();
            QVERIFY2(text.contains(QString::fromUtf8(s.says)),
                     qPrintable(QString(s.page) + ": " + s.says));
            if (s.never)
                QVERIFY2(!text.contains(QString::fromUtf8(s.never)),
                         qPrintable(QString(s.page) + ": " + s.never));
        }
    }

    // The three public entry points each show the window; later calls reuse the one window made by
    // the first.
    void viewer_opens_at_the_contents_a_context_and_a_topic() {
        QVERIFY(HelpViewer::show_contents());
        HelpViewer* viewer = test::help_window();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(test::browser(viewer)->source(), HelpViewer::topic_url(help::kContentsTopic));
        QVERIFY(test::browser(viewer)->toPlainText().contains("QELwin"));

        QVERIFY(HelpViewer::show_context(kHelpFrequencyData));
        QCOMPARE(test::help_window(), viewer);
        QCOMPARE(test::browser(viewer)->source(),
                 HelpViewer::topic_url("018messages.htm#frequency-data"));
        QVERIFY(test::browser(viewer)->toPlainText().contains(kIncorrectFrequencyData));
        // The page shown is marked in the contents tree once the tree is filled.
        contents_items(contents_model(viewer));
        QTRY_COMPARE(viewer->contents()->currentIndex().data().toString(),
                     QStringLiteral("Messages"));

        QVERIFY(HelpViewer::show_topic(help::kOptionsTopic));
        QCOMPARE(test::browser(viewer)->source(), HelpViewer::topic_url("015options.htm"));
        QVERIFY(test::browser(viewer)->toPlainText().contains("Change VPA precision 1.0e-"));
        // The title is taken from the page's document title when its source changes.
        QVERIFY(viewer->windowTitle().contains("VPA options"));

        // A page the help file does not hold: the contents instead.
        QVERIFY(HelpViewer::show_topic("no_such_page.htm"));
        QCOMPARE(test::browser(viewer)->source(), HelpViewer::topic_url(help::kContentsTopic));
        QVERIFY(problems_.texts.isEmpty());
    }

    // Every link of every page, clicked as a user does, opens its target in the help
    // window: the page, at its anchor when it names one. Nothing goes to the desktop but
    // a web address.
    void every_link_of_every_page_opens_its_target() {
        // These handlers take over whatever QDesktopServices would open for these schemes, and
        // record it instead. That works only because `opened_outside` is a slot called by name. A
        // help or file link handed to the desktop by mistake shows up in `outside_`.
        for (const char* scheme : {"qthelp", "http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "opened_outside");
        outside_.clear();
        QVERIFY(HelpViewer::show_contents());
        HelpViewer* viewer = test::help_window();
        QTextBrowser* browser = test::browser(viewer);
        QHelpEngine engine(kCollection);
        engine.setReadOnly(true);
        QVERIFY(engine.setupData());
        const QList<QUrl> pages =
            engine.files(QLatin1String(help::kNamespace), QStringList(), QStringLiteral("htm"));
        int followed = 0;
        for (const QUrl& page : pages) {
            // Shown once to read its links; every click below navigates away, so the page is shown
            // again before each one.
            QVERIFY(HelpViewer::show_topic(page.fileName()));
            const QList<Link> links = links_of(browser->document());
            for (const Link& link : links) {
                const QString where = page.fileName() + " -> " + link.href;
                QVERIFY(HelpViewer::show_topic(page.fileName()));
                // This holds only if the engine lists its pages under the same qthelp address that
                // `topic_url` builds from the file name.
                QCOMPARE(test::browser(viewer)->source(), page);
                click_at(browser, link.position);
                const QUrl target = page.resolved(QUrl(link.href));
                QVERIFY2(test::browser(viewer)->source() == target,
                         qPrintable(where + ": at " + test::browser(viewer)->source().toString()));
                // An empty title would mean that no page of the help was loaded.
                QVERIFY2(!browser->documentTitle().isEmpty(), qPrintable(where));
                if (target.hasFragment()) {
                    // The anchor is on the screen.
                    const int at = anchor_position(browser->document(), target.fragment());
                    QVERIFY2(at >= 0, qPrintable(where));
                    QTextCursor cursor(browser->document());
                    cursor.setPosition(at);
                    const QRect r = browser->cursorRect(cursor);
                    // The anchor's line must lie within the viewport's height, so the browser has
                    // scrolled to it.
                    QVERIFY2(r.top() >= 0 && r.bottom() <= browser->viewport()->height(),
                             qPrintable(where));
                }
                ++followed;
            }
        }
        // More than 100 links, so a page whose links were never found would still fail here.
        QVERIFY(followed > 100);
        QVERIFY2(outside_.isEmpty(), qPrintable(outside_.value(0).toString()));
        QVERIFY(problems_.texts.isEmpty());

        // A web address goes to the desktop's browser; the page stays.
        const QUrl shown = test::browser(viewer)->source();
        // Called directly, without a click, to check both branches that leave the help page.
        viewer->follow_link(QUrl("https://www.example.org/stock.html"));
        QCOMPARE(outside_, QList<QUrl>{QUrl("https://www.example.org/stock.html")});
        QCOMPARE(test::browser(viewer)->source(), shown);
        // A page the help does not hold: its contents.
        viewer->follow_link(QUrl("no_such_page.htm"));
        QCOMPARE(test::browser(viewer)->source(), HelpViewer::topic_url(help::kContentsTopic));
        // Unset so that the next test does not send its URLs to this object.
        for (const char* scheme : {"qthelp", "http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // The contents open with the topics of the top level shown; one click on a topic opens
    // it.
    void contents_open_expanded_and_a_click_opens_a_topic() {
        QVERIFY(HelpViewer::show_contents());
        HelpViewer* viewer = test::help_window();
        contents_items(contents_model(viewer));
        QHelpContentWidget* tree = viewer->contents();
        QHelpContentModel* model = contents_model(viewer);
        const QModelIndex top = model->index(0, 0);
        // The tree is expanded when its contents are created, so this waits for that.
        QTRY_VERIFY(tree->isExpanded(top));
        QModelIndex transition;
        for (int row = 0; row < model->rowCount(top); ++row)
            if (model->index(row, 0, top).data().toString() == "Transition")
                transition = model->index(row, 0, top);
        QVERIFY(transition.isValid());
        QVERIFY(!tree->isExpanded(transition));  // the levels below stay closed
        const QRect r = tree->visualRect(transition);
        // The item must be inside the viewport, or the click below would miss it.
        QVERIFY(r.isValid() && tree->viewport()->rect().contains(r.center()));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCOMPARE(test::browser(viewer)->source(), HelpViewer::topic_url("012transition.htm"));
        // The same topic again, then Back: one step in the history per topic opened.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        test::browser(viewer)->backward();
        QCOMPARE(test::browser(viewer)->source(), HelpViewer::topic_url(help::kContentsTopic));
    }

    void missing_or_damaged_help_files_are_reported() {
        // Each case gets a folder of its own, with no help files beside its collection.
        test_helpers::TempDir dir("qel-help");
        const QString folder = QString::fromStdString(dir.path().string());
        struct Case {
            const char* what;
            QString collection;
            const char* says;
        };
        const QString alone = folder + "/alone/qel4win.qhc";
        const QString garbage = folder + "/garbage/qel4win.qhc";
        QDir(folder).mkpath("alone");
        QDir(folder).mkpath("garbage");
        // A copy of the collection in a folder without the help file it registers.
        QVERIFY(QFile::copy(kCollection, alone));  // without its help file
        QFile bad(garbage);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not a help collection");
        bad.close();
        // No file is ever written to the first path, so the collection itself is missing.
        const Case cases[] = {
            {"no collection", folder + "/qel4win.qhc", "qel4win.qhc is missing"},
            {"no help file", alone, "qel4win.qch is missing"},
            {"damaged collection", garbage, "cannot be read"},
        };
        for (const Case& c : cases) {
            problems_.texts.clear();
            HelpViewer::set_collection_file(c.collection);
            // The help context does not matter here: each case fails while the files are checked,
            // before a page is looked up.
            QVERIFY2(!HelpViewer::show_context(kHelpDataFile), c.what);
            QVERIFY2(!test::help_window(), c.what);
            // Exactly one warning box per failed opening, and no window is left behind.
            QCOMPARE(problems_.texts.size(), 1);
            const QString told = problems_.texts.first();
            QVERIFY2(told.startsWith("The help of QELwin cannot be shown"), c.what);
            QVERIFY2(told.contains(c.says), qPrintable(told));
        }
    }

  private:
    // The boxes that say why the help cannot be shown.
    test::MessageBoxes problems_{QMessageBox::Warning};
    QList<QUrl> outside_;
};

}  // namespace qel

// Makes the application the widgets need and runs every private slot as a test. The moc include is
// needed because the test class is declared in this .cpp file.
QTEST_MAIN(qel::HelpViewerTest)
#include "help_viewer_test.moc"
