/*
 * Shows result tables on tab pages, optionally under a header, and builds the text that Copy and
 * Print put out. The tables sit behind a shared pointer, so text_copy and table() read whatever
 * set_tables last stored. The window title follows origin_: set_origin restores the plain caption,
 * and mark_replaced appends the earlier data set's name. The first set_header rebuilds the layout
 * so the header and pages scroll together, and sizeHint then adds the header's height.
 */
#include "gui/result_window.h"

#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/scroll_area.h"
#include "session/number_text.h"

namespace qel {

ResultWindow::ResultWindow(const QString& caption, ResultTables tables, QWidget* parent)
    : QWidget(parent),
      tables_(std::make_shared<const ResultTables>(std::move(tables))),
      pages_(new QTabWidget),
      caption_(caption) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
}

QString ResultWindow::text_copy(RunProgress* progress) const {
    return text_copy_text(*tables_, progress);
}

void ResultWindow::set_origin(int serial) {
    // origin_.set clears any replaced mark, so the plain caption is the right title here.
    origin_.set(serial);
    setWindowTitle(caption_);
}

void ResultWindow::mark_replaced(const QString& name) {
    origin_.mark_replaced(name);
    setWindowTitle(origin_.caption(caption_));
}

QString ResultWindow::output_text(RunProgress* progress) const {
    // Only results of a replaced data set get the note line before the copy.
    if (!origin_.replaced()) return text_copy(progress);
    return origin_.note() + QLatin1Char('\n') + text_copy(progress);
}

const ResultTable& ResultWindow::table(const char* name) const {
    return table_named(*tables_, name);
}

void ResultWindow::set_header(QWidget* header) {
    if (header_) {
        // A later header takes the earlier one's place at the top of the same column; the scrolled
        // column is built only once.
        delete header_;
    } else {
        // The header and the pages scroll as a whole, as the editors do: a window made
        // smaller than they need (tiled with others) shows scroll bars rather than laying
        // the pages over the header.
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        // Adding pages_ to column reparents it to content, so pages_->parentWidget()->layout() is
        // column from then on; the insert below and sizeHint rely on that.
        layout()->removeWidget(pages_);
        column->addWidget(pages_);
        layout()->addWidget(frameless_scroll_area(content));
    }
    header_ = header;
    static_cast<QVBoxLayout*>(pages_->parentWidget()->layout())->insertWidget(0, header_);
}

void ResultWindow::add_page(const QString& caption, QWidget* content) {
    pages_->addTab(frameless_scroll_area(content), caption);
}

void ResultWindow::add_grid_page(const QString& caption, QWidget* grid) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    add_page(caption, page);
}

QSize ResultWindow::sizeHint() const {
    // A tab row hidden while there is only one page takes no room.
    const QSize bar = pages_->tabBar()->isHidden() ? QSize(0, 0) : pages_->tabBar()->sizeHint();
    QSize first;
    // The content inside a page's scroll area gives the size, so that the whole first page is
    // shown.
    if (auto* scroll = qobject_cast<QScrollArea*>(pages_->widget(0)))
        first = scroll->widget()->sizeHint();
    else if (pages_->widget(0))
        first = pages_->widget(0)->sizeHint();
    // The frame of the tab widget around its pages.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4;
    // For example, a tab bar of 200×20, a page of 300×400 and a frame width of 2 give a frame of 8
    // and a hint of 308×428.
    QSize hint(std::max(bar.width() + frame, first.width() + frame),
               bar.height() + first.height() + frame);
    if (header_) {
        const QSize top = header_->sizeHint();
        // The header sits above the pages in the same column, so its height and the column's
        // spacing are added.
        hint = QSize(std::max(hint.width(), top.width()),
                     hint.height() + top.height() + pages_->parentWidget()->layout()->spacing());
    }
    return hint;
}

}  // namespace qel
