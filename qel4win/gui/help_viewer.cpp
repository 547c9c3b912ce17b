#include "gui/help_viewer.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QWindow>
#include <algorithm>

#include "gui/help_topics.h"

namespace qel {

namespace {

QPointer<HelpViewer> the_viewer;
QString collection_path;
// The size of the window at its first showing, where the screen has room for it.
constexpr QSize kOpeningSize(900, 650);

void tell_problem(const QString& text) {
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("QELwin"), text);
}

QString cannot_show(const QString& why) {
    return QObject::tr("The help of QELwin cannot be shown: %1").arg(why);
}

// The frame around a window's client area.
QMargins frame_margins(const QWidget* window) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// `frame` inside `room`: no larger than the room, moved as little as it takes.
QRect within(QRect frame, const QRect& room) {
    frame.setSize(frame.size().boundedTo(room.size()));
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() - frame.height() + 1));
    return frame;
}

}  // namespace

HelpBrowser::HelpBrowser(QHelpEngine* engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QUrl url = name.isRelative() ? page_.resolved(name) : name;
    url.setFragment(QString());
    if (url.scheme() != QLatin1String("qthelp")) return QTextBrowser::loadResource(type, name);
    if (type == QTextDocument::HtmlResource) page_ = url;
    const QByteArray data = engine_->fileData(url);
    if (data.isEmpty()) return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(data);
    return data;
}

HelpViewer::HelpViewer(std::unique_ptr<QHelpEngine> engine) : engine_(std::move(engine)) {
    setWindowTitle(tr("QELwin Help"));
    // The help serves the main window: it does not keep the program running once that has
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new HelpBrowser(engine_.get(), this);
    browser_->setObjectName("browser");
    // The window follows the links itself: those of the help inside, web addresses in the
    // desktop's browser.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::follow_link);

    QHelpContentWidget* tree = engine_->contentWidget();
    tree->setHeaderHidden(true);
    // A topic opens on a single click, and on Return or a double click.
    connect(tree, &QHelpContentWidget::linkActivated, this, &HelpViewer::open_page);
    connect(tree, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (QHelpContentItem* item = engine_->contentModel()->contentItemAt(index))
            open_page(item->url());
    });
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::select_in_contents);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("QELwin Help") : tr("QELwin Help - %1").arg(title));
    });
    // The tree is filled in the background after the engine is set up; the page shown
    // is marked in it once it is there.
    // It opens with the topics of the top level shown.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this,
            &HelpViewer::contents_created);
    if (engine_->contentModel()->rowCount() > 0) contents_created();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tree);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({230, 670});
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar(tr("Navigation"));
    bar->setMovable(false);
    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"),
                                   browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                      tr("&Forward"), browser_, &QTextBrowser::forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Contents"), this,
                   [] { show_url(topic_url(QString::fromLatin1(help::kContentsTopic))); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    resize(kOpeningSize);
}

HelpViewer::~HelpViewer() {
    // The contents tree shows the engine's model: it goes before the engine.
    delete takeCentralWidget();
}

QHelpContentWidget* HelpViewer::contents() const {
    return engine_->contentWidget();
}

QUrl HelpViewer::topic_url(const QString& topic) {
    const QString name = topic.section(QLatin1Char('#'), 0, 0);
    const QString anchor = topic.section(QLatin1Char('#'), 1);
    QUrl url(QStringLiteral("qthelp://%1/%2/%3")
                 .arg(QLatin1String(help::kNamespace), QLatin1String(help::kVirtualFolder), name));
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

void HelpViewer::contents_created() {
    contents()->expandToDepth(0);
    select_in_contents(browser_->source());
}

void HelpViewer::open_page(const QUrl& url) {
    // A click can also be an activation: the page opens once.
    if (url != browser_->source()) browser_->setSource(url);
}

void HelpViewer::place_inside_screen(const QWidget* asker) {
    const QScreen* screen =
        asker && asker->screen() ? asker->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The frame of a window not shown yet is not known: that of the asking window is the
    // best guess.
    QMargins margins;
    if (placed_)
        margins = frame_margins(this);
    else if (asker && asker->isVisible())
        margins = frame_margins(asker->window());
    QRect frame = placed_ ? frameGeometry() : QRect(QPoint(), kOpeningSize.grownBy(margins));
    if (!placed_ || !room.intersects(frame)) frame.moveCenter(room.center());
    frame = within(frame, room);
    resize(frame.size().shrunkBy(margins));
    move(frame.topLeft());
    placed_ = true;
}

bool HelpViewer::is_web_address(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    return schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

void HelpViewer::follow_link(const QUrl& link) {
    const QUrl url = browser_->source().resolved(link);
    if (is_web_address(url)) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (url.scheme() != QLatin1String("qthelp")) return;  // nothing the help can show
    QUrl page = url;
    page.setFragment(QString());
    // A page the help file does not hold: its contents instead of an empty page. A link to
    // the page shown moves to its anchor, or to its top.
    browser_->setSource(
        engine_->fileData(page).isEmpty() ? topic_url(QLatin1String(help::kContentsTopic)) : url);
}

void HelpViewer::select_in_contents(const QUrl& url) {
    QUrl page = url;
    page.setFragment(QString());
    QHelpContentWidget* tree = contents();
    const QModelIndex index = tree->indexOf(page);
    if (index.isValid()) tree->setCurrentIndex(index);
}

void HelpViewer::set_collection_file(const QString& path) {
    collection_path = path;
    delete the_viewer.data();
}

HelpViewer* HelpViewer::open(QString* problem) {
    if (the_viewer) return the_viewer;
    const QString& path = collection_path;
    const QFileInfo collection(path);
    if (!collection.isFile()) {
        *problem = cannot_show(
            tr("the help collection %1 is missing. It belongs in the "
               "program's folder, beside the help file %2.")
                .arg(QDir::toNativeSeparators(path), QLatin1String(help::kHelpFileName)));
        return nullptr;
    }
    auto engine = std::make_unique<QHelpEngine>(path);
    engine->setReadOnly(true);
    const QString help_namespace = QLatin1String(help::kNamespace);
    if (!engine->setupData() || !engine->registeredDocumentations().contains(help_namespace)) {
        *problem = cannot_show(tr("the help collection %1 cannot be read: it is damaged or "
                                  "is not the help of QELwin.")
                                   .arg(QDir::toNativeSeparators(path)));
        return nullptr;
    }
    const QString help_file = engine->documentationFileName(help_namespace);
    if (!QFileInfo(help_file).isFile()) {
        *problem = cannot_show(
            tr("the help file %1 is missing. It belongs in the program's folder, beside %2.")
                .arg(QDir::toNativeSeparators(help_file), QDir::toNativeSeparators(path)));
        return nullptr;
    }
    if (engine->fileData(topic_url(QLatin1String(help::kContentsTopic))).isEmpty()) {
        *problem = cannot_show(tr("the help file %1 holds no contents page.")
                                   .arg(QDir::toNativeSeparators(help_file)));
        return nullptr;
    }
    the_viewer = new HelpViewer(std::move(engine));
    // A window without a parent: it goes when the program's event loop ends.
    static const bool deleted_at_quit =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete the_viewer.data(); });
    Q_UNUSED(deleted_at_quit);
    return the_viewer;
}

bool HelpViewer::show_url(const QUrl& url) {
    QString problem;
    HelpViewer* viewer = open(&problem);
    if (!viewer) {
        tell_problem(problem);
        return false;
    }
    QUrl page = url;
    page.setFragment(QString());
    // A page the help file does not hold: its contents instead of an empty page.
    const bool known = !viewer->engine_->fileData(page).isEmpty();
    viewer->browser_->setSource(known ? url : topic_url(QLatin1String(help::kContentsTopic)));
    const bool shown = viewer->isVisible();
    // Asked for from a modal box or dialog, the help belongs to it, so that it can be
    // read and used while the box waits for its answer.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != viewer) {
        viewer->winId();
        QWindow* window = viewer->windowHandle();
        if (window->transientParent() != modal->windowHandle()) {
            viewer->hide();  // shown again below, no longer blocked by the box
            window->setTransientParent(modal->windowHandle());
        }
    }
    // It opens inside the screen it is asked from; once open, it stays where the user has
    // it.
    if (!shown) viewer->place_inside_screen(modal ? modal : QApplication::activeWindow());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

bool HelpViewer::show_contents() {
    return show_url(topic_url(QLatin1String(help::kContentsTopic)));
}

bool HelpViewer::show_context(int help_context) {
    return show_url(topic_url(QLatin1String(help::topic_for_context(help_context))));
}

bool HelpViewer::show_topic(const QString& topic) {
    return show_url(topic_url(topic));
}

}  // namespace qel
