// The states of the Caps Lock and Num Lock keys, where the platform lets a program read
// them: under X11 (the xcb platform) from the X server's keyboard indicators, in a build
// with Xlib. Elsewhere (offscreen, Wayland, a build without Xlib) they are unknown.
#pragma once

#include <functional>

namespace kovra::kit {

enum class LockState { unknown, off, on };

struct LockKeyStates {
    LockState caps = LockState::unknown;
    LockState num = LockState::unknown;
};

// Reads the states now; needs a running QGuiApplication.
LockKeyStates lock_key_states();

// Where a window reads the states; tests inject their own.
using LockKeyReader = std::function<LockKeyStates()>;

}  // namespace kovra::kit
