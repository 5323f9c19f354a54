// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace notaline {

// Reads an environment variable: its value, or null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// True when a display is named for the window: DISPLAY or WAYLAND_DISPLAY, or
// a toolkit platform of the user's choice in QT_QPA_PLATFORM. An empty
// value names nothing.
bool DisplayIsNamed(const EnvironmentReader& environment);

// The toolkit platforms to start on, in order, when the program chooses them
// (the value for QT_QPA_PLATFORM); nothing when the toolkit's own choice
// stands. On a Wayland session that also serves X11 (XWayland: DISPLAY set as
// well as WAYLAND_DISPLAY) the window starts on X11, because Wayland gives a
// client no way to stay on top or to choose its place; Wayland itself is the
// fallback. A platform the user chose in QT_QPA_PLATFORM always stands.
std::optional<std::string> PlatformToChoose(const EnvironmentReader& environment);

// "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0": the variables that name a display,
// those that are set, for a message that tells which could not be reached.
std::string NamedDisplays(const EnvironmentReader& environment);

}  // namespace notaline
