// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace notaline {

// Whether a Ctrl key (left or right) is down at this moment, as the display
// reports it, not as the last input event said: at start no event has
// arrived yet. Always false where the display cannot tell (Wayland).
bool CtrlKeyHeld();

// How the window asks about the Ctrl key; tests put a fixed answer in its place.
using CtrlKeyTest = std::function<bool()>;

}  // namespace notaline
