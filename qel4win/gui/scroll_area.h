// The scroll area that lets a window be made smaller than its controls need: it shows
// scroll bars then, rather than laying one control over another.
#pragma once

#include <QFrame>
#include <QScrollArea>

namespace qel {

// A scroll area without a frame of its own around `content`, which takes the whole
// area where there is room for it.
inline QScrollArea* frameless_scroll_area(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace qel
