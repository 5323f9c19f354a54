// SPDX-License-Identifier: MIT
#include "core/DisplayPlatform.h"

#include "support/FixedEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace notaline {
namespace {

using test::ReaderOf;
using test::Variables;

// Feeds made-up environments to the functions that pick a Qt platform, tell whether a display is
// named, list the display variables and name the packages of absent plugins. No real session is
// needed: variables come through ReaderOf, and the plugin lookup is a function handed in.
// PlatformToChoose gives a list in order of preference, the same form that MissingPlatformPackages
// takes.
TEST(DisplayPlatform, EachSessionGetsThePlatformItsDesktopServesBestAndTheUsersChoiceStands)
{
    const Variables both{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
    // Adds the two displays to the variables of a case, so that a row lists just what sets its
    // session apart.
    const auto with = [&](Variables more) {
        more.insert(both.begin(), both.end());
        return more;
    };
    // An empty chosen means that nothing is to be picked, either because QT_QPA_PLATFORM already
    // holds a value or because there is no display; named tells the two apart. An empty variable
    // counts as unset, so KDE with QT_QPA_PLATFORM="" still gets "xcb;wayland". Desktop names are
    // compared entry by entry between colons and without regard to case: "ubuntu:GNOME" matches,
    // "GNOMEish" does not.
    const struct {
        Variables variables;
        std::optional<std::string> chosen;
        bool named;
    } cases[] = {
        // XWayland where the compositor keeps X11 windows above and gives them drops.
        {with({{"XDG_CURRENT_DESKTOP", "KDE"}}), "xcb;wayland", true},
        {with({{"XDG_CURRENT_DESKTOP", "GNOME"}}), "xcb;wayland", true},
        {with({{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}), "xcb;wayland", true},
        {with({{"XDG_CURRENT_DESKTOP", "gnome-classic:gnome"}}), "xcb;wayland", true},
        // Wayland itself on sway, the other wlroots desktops and any other.
        {with({{"XDG_CURRENT_DESKTOP", "sway"}}), "wayland;xcb", true},
        {with({{"XDG_CURRENT_DESKTOP", "Hyprland"}}), "wayland;xcb", true},
        {with({{"XDG_CURRENT_DESKTOP", "GNOMEish"}}), "wayland;xcb", true},
        {both, "wayland;xcb", true},
        // An X11 session with a Wayland display named beside it stays on X11.
        {with({{"XDG_SESSION_TYPE", "x11"}, {"XDG_CURRENT_DESKTOP", "sway"}}), "xcb;wayland", true},
        // The user's choice, whatever the session.
        {with({{"XDG_CURRENT_DESKTOP", "KDE"}, {"QT_QPA_PLATFORM", "wayland"}}), std::nullopt, true},
        {with({{"XDG_CURRENT_DESKTOP", "sway"}, {"QT_QPA_PLATFORM", "xcb"}}), std::nullopt, true},
        {with({{"XDG_CURRENT_DESKTOP", "KDE"}, {"QT_QPA_PLATFORM", ""}}), "xcb;wayland", true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt, true},
        // One display alone.
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}}, "wayland", true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, "wayland", true},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, "xcb", true},
        // None.
        {{}, std::nullopt, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_CURRENT_DESKTOP", "KDE"}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Spells out the environment, since a failure would otherwise not tell which row it came
        // from.
        std::string session;
        for (const auto& [name, value] : c.variables)
            session += name + "=" + value + " ";
        EXPECT_EQ(PlatformToChoose(ReaderOf(c.variables)), c.chosen) << session;
        EXPECT_EQ(DisplayIsNamed(ReaderOf(c.variables)), c.named) << session;
    }
}

TEST(DisplayPlatform, NamedDisplaysListsTheVariablesThatAreSet)
{
    // WAYLAND_DISPLAY is empty and therefore left out of the list.
    const Variables variables{{"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}};
    EXPECT_EQ(NamedDisplays(ReaderOf(variables)), "DISPLAY=:99, QT_QPA_PLATFORM=xcb");
}

TEST(DisplayPlatform, TheMissingPackagesAreThoseOfThePlatformsTriedWhosePluginIsAbsent)
{
    const std::set<std::string_view> onlyX11{"libqxcb.so"};
    // Stands in for the look into the plugin folder, so the result does not depend on what the
    // machine has installed.
    const auto installed = [&](std::string_view plugin) { return onlyX11.contains(plugin); };
    using Packages = std::vector<std::string>;
    EXPECT_EQ(MissingPlatformPackages("wayland;xcb", installed), Packages{"qt6-wayland"});
    // Both names lead to the same package, which is listed once.
    EXPECT_EQ(MissingPlatformPackages("wayland-egl;wayland", installed), Packages{"qt6-wayland"});
    // The option after the colon does not keep xcb from being matched with its plugin, libqxcb.so.
    EXPECT_EQ(MissingPlatformPackages("xcb:nomitshm", installed), Packages{});
    // Neither platform has a package to suggest, although the lookup finds no plugin for them.
    EXPECT_EQ(MissingPlatformPackages("offscreen;vnc", installed), Packages{});
    EXPECT_EQ(MissingPlatformPackages("xcb;wayland", [](std::string_view) { return false; }),
              (Packages{"libqt6gui6", "qt6-wayland"}));
}

}  // namespace
}  // namespace notaline
