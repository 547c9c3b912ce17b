#include "placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kovra::kit {

QPoint centred_position(QSize frame, const QRect& owner, const QRect& screen) {
    QRect placed(QPoint(), frame);
    placed.moveCenter(owner.center());
    if (screen.contains(placed)) return placed.topLeft();
    placed.moveCenter(screen.center());
    // Larger than the screen: its top left corner, where the title bar can be reached.
    return {std::max(placed.left(), screen.left()), std::max(placed.top(), screen.top())};
}

void centre_on_owner(QWidget& dialog) {
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen =
        owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame of a window not yet shown is not known; the owner's is the best guess.
    QMargins frame;
    if (owner && owner->isVisible()) {
        const QRect outer = owner->frameGeometry(), inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const QSize size = dialog.size().grownBy(frame);
    const QRect owner_frame = owner && owner->isVisible() ? owner->frameGeometry() : available;
    dialog.move(centred_position(size, owner_frame, available));
}

}  // namespace kovra::kit
