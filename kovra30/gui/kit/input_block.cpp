/*
 * Drops the user's input to chosen windows while all other events still run, through one filter on
 * the whole application that lives from construction to destruction. A keyboard, mouse, wheel,
 * shortcut, context-menu, touch or tablet event is swallowed when its receiver leads to a window
 * the predicate names: a widget through its top-level window, a popup through the window it opened
 * from, an action through any object it is associated with.
 */
#include "input_block.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kovra::kit {

namespace {

bool is_user_input(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

// The window a widget belongs to; a popup menu belongs to the window it pops up from.
const QWidget* owning_window(const QWidget* widget) {
    const QWidget* window = widget->window();
    // Popups can open from popups, so the walk repeats until a window that is not a popup, or one
    // with no parent.
    while (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

}  // namespace

InputBlock::InputBlock(std::function<bool(const QWidget*)> blocked) : blocked_(std::move(blocked)) {
    qApp->installEventFilter(this);
}

InputBlock::~InputBlock() {
    qApp->removeEventFilter(this);
}

bool InputBlock::blocks(const QObject* receiver) const {
    if (const auto* widget = qobject_cast<const QWidget*>(receiver))
        return blocked_(owning_window(widget));
    // A menu entry's shortcut goes to its action: blocked when it belongs to a blocked
    // window.
    if (const auto* action = qobject_cast<const QAction*>(receiver)) {
        for (const QObject* o : action->associatedObjects())
            if (blocks(o)) return true;
    }
    return false;
}

bool InputBlock::eventFilter(QObject* receiver, QEvent* event) {
    if (is_user_input(event->type()) && blocks(receiver)) {
        // Accepting and returning true keeps the event from reaching the receiver or its parents.
        event->accept();
        return true;
    }
    return QObject::eventFilter(receiver, event);
}

void process_pending_events() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace kovra::kit
