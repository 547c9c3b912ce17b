// Where the dialogs that the program shows centred open.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kovra::kit {

// The top-left corner of a window frame of size `frame`, centred on the frame `owner`;
// where it would not then lie wholly within `screen` (the available area of the
// owner's screen), centred on the screen instead, and kept within it as far as it fits.
// The main window is a narrow strip at the top left of the screen: a large dialog
// centred on it would reach beyond the screen's edges.
QPoint centred_position(QSize frame, const QRect& owner, const QRect& screen);

// The size, frame left out, that a top-level `dialog` may take for its frame to fit within
// the available area of its owner's screen (the primary screen with no owner), its frame
// taken to be as wide as the owner's, as in centre_on_owner. Empty with no screen.
QSize room_on_screen(const QWidget& dialog);

// Moves a top-level `dialog` that is about to be shown to the centred position for its
// owner window (its parent's window), its frame taken to be as wide as the owner's; with
// no owner, to the centre of the primary screen. For the dialog's showEvent.
void centre_on_owner(QWidget& dialog);

}  // namespace kovra::kit
