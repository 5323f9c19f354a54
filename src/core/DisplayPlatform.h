// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// Reads an environment variable: its value, or null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// True when a display is named for the window: DISPLAY or WAYLAND_DISPLAY, or
// a toolkit platform of the user's choice in QT_QPA_PLATFORM. An empty
// value names nothing.
bool DisplayIsNamed(const EnvironmentReader& environment);

// The toolkit platforms to start on, in order (the value for
// QT_QPA_PLATFORM), as the session serves the window best; nothing when the
// user chose in QT_QPA_PLATFORM, whose choice always stands, or when no
// display is named.
//
// Wayland gives a client no way to stay above other windows, and a
// compositor decides for X11 windows what it does for them. KWin (KDE) and
// mutter (GNOME) keep an X11 window above and deliver drops from Wayland
// programs to it: there the window takes XWayland (DISPLAY beside
// WAYLAND_DISPLAY). Elsewhere (sway and the other wlroots compositors) an
// X11 window neither stays above nor gets drops from Wayland programs, so
// the window runs on Wayland itself. The desktop is XDG_CURRENT_DESKTOP, as
// the session names it; an X11 session (XDG_SESSION_TYPE=x11) takes X11.
// Either way the other platform is the fallback.
std::optional<std::string> PlatformToChoose(const EnvironmentReader& environment);

// "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0": the variables that name a display,
// those that are set, for a message that tells which could not be reached.
std::string NamedDisplays(const EnvironmentReader& environment);

// The Debian packages that would serve the toolkit platforms named in
// `platforms` ("xcb;wayland") and are missing: those whose platform plugin
// (the file's name, as "libqwayland-generic.so") `pluginInstalled` does not
// find. Platforms of no package we know are left out.
std::vector<std::string> MissingPlatformPackages(std::string_view platforms,
                                                 const std::function<bool(std::string_view plugin)>& pluginInstalled);

}  // namespace notaline
