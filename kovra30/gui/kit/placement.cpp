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

namespace {

// Where a dialog opens: its owner, the owner's screen and the frame a dialog is likely to
// get there.
struct Surroundings {
    const QWidget* owner = nullptr;  // shown, or none
    const QScreen* screen = nullptr;
    QMargins frame;
};

Surroundings surroundings(const QWidget& dialog) {
    Surroundings s;
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    s.screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!owner || !owner->isVisible()) return s;
    s.owner = owner;
    // The frame of a window not yet shown is not known; the owner's is the best guess.
    const QRect outer = owner->frameGeometry(), inner = owner->geometry();
    s.frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return s;
}

}  // namespace

QSize room_on_screen(const QWidget& dialog) {
    const Surroundings s = surroundings(dialog);
    if (!s.screen) return {};
    return s.screen->availableGeometry().size().shrunkBy(s.frame);
}

void centre_on_owner(QWidget& dialog) {
    const Surroundings s = surroundings(dialog);
    if (!s.screen) return;
    const QRect available = s.screen->availableGeometry();
    const QSize size = dialog.size().grownBy(s.frame);
    const QRect owner_frame = s.owner ? s.owner->frameGeometry() : available;
    dialog.move(centred_position(size, owner_frame, available));
}

}  // namespace kovra::kit
