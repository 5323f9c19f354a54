// SPDX-License-Identifier: MIT
#include "core/DisplayPlatform.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace notaline {
namespace {

// Works out from environment variables which toolkit platforms to start on, and supplies what a
// message needs when that fails. Every variable is read through the caller's EnvironmentReader,
// and an empty value counts as unset. PlatformToChoose gives a semicolon-separated list in order
// of preference, the same form that MissingPlatformPackages splits to find packages whose plugin
// is absent. No state is kept between calls.
constexpr const char* DisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// The desktops whose compositor keeps an X11 window above the others and
// delivers drops to it, as XDG_CURRENT_DESKTOP names them ("ubuntu:GNOME").
constexpr std::string_view XWaylandDesktops[] = {"KDE", "GNOME"};

struct PlatformPlugin {
    std::string_view Platform;
    std::string_view Plugin;
    std::string_view Package;
};
// Two platforms can share a package, so a package may come up more than once in a search.
constexpr PlatformPlugin PlatformPlugins[] = {
    {"xcb", "libqxcb.so", "libqt6gui6"},
    {"wayland", "libqwayland-generic.so", "qt6-wayland"},
    {"wayland-egl", "libqwayland-egl.so", "qt6-wayland"},
};

bool IsSet(const EnvironmentReader& environment, const char* name)
{
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

std::string_view ValueOf(const EnvironmentReader& environment, const char* name)
{
    // Null becomes an empty text here, because a string_view must not be built from a null
    // pointer.
    const char* value = environment(name);
    return value != nullptr ? value : "";
}

// The words of a list such as "ubuntu:GNOME" or "xcb;wayland". (Written out:
// clang 14, which builds the fuzz targets, cannot compile views::split over
// GCC 12's library.)
std::vector<std::string_view> WordsOf(std::string_view list, char separator)
{
    // Empty words are kept: "a::b" gives "a", "" and "b", and an empty list gives one empty word,
    // which matches no known desktop or platform.
    std::vector<std::string_view> words;
    for (std::size_t end = list.find(separator); end != std::string_view::npos; end = list.find(separator)) {
        words.push_back(list.substr(0, end));
        list.remove_prefix(end + 1);
    }
    words.push_back(list);
    return words;
}

bool DesktopKeepsXWaylandAbove(const EnvironmentReader& environment)
{
    // One known word is enough, so "ubuntu:GNOME" matches by its second word.
    for (const std::string_view desktop : WordsOf(ValueOf(environment, "XDG_CURRENT_DESKTOP"), ':')) {
        if (std::ranges::any_of(XWaylandDesktops,
                                [&](std::string_view known) { return EqualIgnoringAsciiCase(desktop, known); }))
            return true;
    }
    return false;
}

}  // namespace

bool DisplayIsNamed(const EnvironmentReader& environment)
{
    for (const char* name : DisplayVariables) {
        if (IsSet(environment, name))
            return true;
    }
    return false;
}

std::optional<std::string> PlatformToChoose(const EnvironmentReader& environment)
{
    // This comes before the displays are looked at, so the user's choice stands even when neither
    // display variable is set.
    if (IsSet(environment, "QT_QPA_PLATFORM"))
        return std::nullopt;
    const bool x11 = IsSet(environment, "DISPLAY");
    const bool wayland = IsSet(environment, "WAYLAND_DISPLAY");
    if (x11 && wayland) {
        // With both displays set, an X11 session or a listed desktop puts xcb first; otherwise,
        // even with both of these variables unset, wayland leads.
        const bool x11First = EqualIgnoringAsciiCase(ValueOf(environment, "XDG_SESSION_TYPE"), "x11")
                              || DesktopKeepsXWaylandAbove(environment);
        return x11First ? "xcb;wayland" : "wayland;xcb";
    }
    if (wayland)
        return "wayland";
    if (x11)
        return "xcb";
    return std::nullopt;
}

std::string NamedDisplays(const EnvironmentReader& environment)
{
    std::string named;
    for (const char* name : DisplayVariables) {
        if (!IsSet(environment, name))
            continue;
        if (!named.empty())
            named += ", ";
        // IsSet has just ruled out null for this name, so the value can be appended directly.
        named += std::string(name) + "=" + environment(name);
    }
    return named;
}

std::vector<std::string> MissingPlatformPackages(std::string_view platforms,
                                                 const std::function<bool(std::string_view plugin)>& pluginInstalled)
{
    std::vector<std::string> missing;
    for (const std::string_view platform : WordsOf(platforms, ';')) {
        // A platform may carry options after a colon ("xcb:nomitshm").
        const std::string_view name = platform.substr(0, platform.find(':'));
        // Names are compared exactly, case included, after the options are cut off: "xcb:nomitshm"
        // is looked up as "xcb".
        const auto plugin = std::ranges::find(PlatformPlugins, name, &PlatformPlugin::Platform);
        if (plugin == std::end(PlatformPlugins) || pluginInstalled(plugin->Plugin))
            continue;
        // Keeps each package once, in the order first needed: with both plugins missing,
        // "wayland;wayland-egl" gives a single "qt6-wayland".
        if (std::ranges::find(missing, plugin->Package) == missing.end())
            missing.emplace_back(plugin->Package);
    }
    return missing;
}

}  // namespace notaline
