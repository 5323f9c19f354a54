// SPDX-License-Identifier: MIT
#include "core/DisplayPlatform.h"

#include "support/FixedEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

using test::ReaderOf;
using test::Variables;

TEST(DisplayPlatform, X11IsChosenOnlyOnAWaylandSessionThatServesItTooAndTheUserChoseNothing)
{
    const struct {
        Variables variables;
        std::optional<std::string> chosen;
        bool named;
    } cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb;wayland", true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, std::nullopt, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}}, "xcb;wayland", true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, std::nullopt, true},
        {{{"DISPLAY", ":0"}}, std::nullopt, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt, true},
        {{}, std::nullopt, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const std::string named = NamedDisplays(ReaderOf(c.variables));
        EXPECT_EQ(PlatformToChoose(ReaderOf(c.variables)), c.chosen) << named;
        EXPECT_EQ(DisplayIsNamed(ReaderOf(c.variables)), c.named) << named;
    }
}

TEST(DisplayPlatform, NamedDisplaysListsTheVariablesThatAreSet)
{
    const Variables variables{{"DISPLAY", ":99"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}};
    EXPECT_EQ(NamedDisplays(ReaderOf(variables)), "DISPLAY=:99, QT_QPA_PLATFORM=xcb");
}

}  // namespace
}  // namespace notaline
