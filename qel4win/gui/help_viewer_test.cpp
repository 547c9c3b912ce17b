#include "help_viewer.h"

#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "help_topics.h"
#include "temp_dir.h"

namespace qel {

namespace {

const QString kCollection = QStringLiteral(QEL_HELP_COLLECTION);

QUrl page_of(const QUrl& url) {
    QUrl page = url;
    page.setFragment(QString());
    return page;
}

// True when the page's HTML names `anchor` as the target of a link.
bool has_anchor(const QByteArray& html, const QString& anchor) {
    const QString text = QString::fromUtf8(html);
    return text.contains(QStringLiteral("id=\"%1\"").arg(anchor)) ||
           text.contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

// Every item of the contents tree, depth first.
void collect(QHelpContentItem* item, QList<QHelpContentItem*>& items) {
    items.append(item);
    for (int i = 0; i < item->childCount(); ++i) collect(item->child(i), items);
}

QList<QHelpContentItem*> contents_items(QHelpEngine& engine) {
    QHelpContentModel* model = engine.contentModel();
    if (model->isCreatingContents() || model->rowCount() == 0) {
        QSignalSpy created(model, &QHelpContentModel::contentsCreated);
        if (model->rowCount() == 0 && !model->isCreatingContents())
            model->createContents(QString());
        created.wait(10000);
    }
    QList<QHelpContentItem*> items;
    for (int row = 0; row < model->rowCount(); ++row)
        collect(model->contentItemAt(model->index(row, 0)), items);
    return items;
}

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kCollection), qPrintable(kCollection));
        HelpViewer::set_problem_handler([this](const QString& text) { problems_ << text; });
    }
    void init() {
        problems_.clear();
        HelpViewer::set_collection_file(kCollection);
    }

    void collection_holds_every_topic_the_program_opens() {
        QHelpEngine engine(kCollection);
        engine.setReadOnly(true);
        QVERIFY2(engine.setupData(), qPrintable(engine.error()));
        QStringList topics = {QLatin1String(help::kContentsTopic),
                              QLatin1String(help::kOptionsTopic),
                              QLatin1String(help::kMainWindowF1Topic)};
        for (const help::ContextTopic& entry : help::kContextTopics)
            topics << QLatin1String(entry.topic);
        QCOMPARE(std::size(help::kContextTopics), std::size_t{7});
        for (const QString& topic : topics) {
            const QUrl url = HelpViewer::topic_url(topic);
            const QByteArray html = engine.fileData(page_of(url));
            QVERIFY2(html.size() > 500, qPrintable(topic));
            if (url.hasFragment()) QVERIFY2(has_anchor(html, url.fragment()), qPrintable(topic));
        }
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
        for (QHelpContentItem* item : contents_items(engine)) {
            QVERIFY2(!engine.fileData(item->url()).isEmpty(), qPrintable(item->url().toString()));
            in_tree.insert(page_of(item->url()));
        }
        for (const QUrl& page : pages)
            QVERIFY2(in_tree.contains(page), qPrintable(page.toString()));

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

    void viewer_opens_at_the_contents_a_context_and_a_topic() {
        QVERIFY(HelpViewer::show_contents());
        HelpViewer* viewer = HelpViewer::instance();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->current_url(), HelpViewer::topic_url(help::kContentsTopic));
        QVERIFY(viewer->browser()->toPlainText().contains("QELwin"));

        QVERIFY(HelpViewer::show_context(kHelpFrequencyData));
        QCOMPARE(HelpViewer::instance(), viewer);
        QCOMPARE(viewer->current_url(), HelpViewer::topic_url("018messages.htm#frequency-data"));
        QVERIFY(viewer->browser()->toPlainText().contains(kIncorrectFrequencyData));
        // The page shown is marked in the contents tree once the tree is filled.
        contents_items(*viewer->engine());
        QTRY_COMPARE(viewer->contents()->currentIndex().data().toString(),
                     QStringLiteral("Messages"));

        QVERIFY(HelpViewer::show_topic(help::kOptionsTopic));
        QCOMPARE(viewer->current_url(), HelpViewer::topic_url("015options.htm"));
        QVERIFY(viewer->browser()->toPlainText().contains("Change VPA precision 1.0e-"));
        QVERIFY(viewer->windowTitle().contains("VPA options"));

        // A page the help file does not hold: the contents instead.
        QVERIFY(HelpViewer::show_topic("no_such_page.htm"));
        QCOMPARE(viewer->current_url(), HelpViewer::topic_url(help::kContentsTopic));
        QVERIFY(problems_.isEmpty());
    }

    void missing_or_damaged_help_files_are_reported() {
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
        QVERIFY(QFile::copy(kCollection, alone));  // without its help file
        QFile bad(garbage);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not a help collection");
        bad.close();
        const Case cases[] = {
            {"no collection", folder + "/qel4win.qhc", "qel4win.qhc is missing"},
            {"no help file", alone, "qel4win.qch is missing"},
            {"damaged collection", garbage, "cannot be read"},
        };
        for (const Case& c : cases) {
            problems_.clear();
            HelpViewer::set_collection_file(c.collection);
            QVERIFY2(!HelpViewer::show_context(kHelpDataFile), c.what);
            QVERIFY2(!HelpViewer::instance(), c.what);
            QCOMPARE(problems_.size(), 1);
            QVERIFY2(problems_.first().startsWith("The help of QELwin cannot be shown"), c.what);
            QVERIFY2(problems_.first().contains(c.says), qPrintable(problems_.first()));
        }
    }

  private:
    QStringList problems_;
};

}  // namespace qel

QTEST_MAIN(qel::HelpViewerTest)
#include "help_viewer_test.moc"
