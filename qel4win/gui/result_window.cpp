#include "result_window.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qel {

void TextCopyWindow::set_scrolled_pages(QWidget* pages, QSize minimum) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(pages);
    scroll->setWidgetResizable(true);
    pages->setMinimumSize(minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

}  // namespace qel
