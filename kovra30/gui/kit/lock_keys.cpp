#include "lock_keys.h"

#ifdef KOVRA_HAVE_X11
#include <QGuiApplication>

// After the Qt headers: Xlib defines macros (None, Bool, Status) that clash with them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace kovra::kit {

#ifdef KOVRA_HAVE_X11

namespace {

// The state of the keyboard indicator with the given name ("Caps Lock", "Num Lock");
// unknown when the keymap has no such indicator.
LockState indicator(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) return LockState::unknown;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
        return LockState::unknown;
    }
    return on ? LockState::on : LockState::off;
}

}  // namespace

LockKeyStates lock_key_states() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return {};
    return {indicator(display, "Caps Lock"), indicator(display, "Num Lock")};
}

#else

// Built without Xlib: the states are never known.
LockKeyStates lock_key_states() {
    return {};
}

#endif

}  // namespace kovra::kit
