// SPDX-License-Identifier: MIT
#include "core/WindowLayout.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

TEST(WindowLayout, DesignHeightGivesPaneOf363By233)
{
    const WindowLayout layout = LayOutWindow(105);
    EXPECT_EQ(layout.TextBox, (Rect{0, 0, 364, 105}));
    EXPECT_EQ(layout.Divider, (Rect{0, 105, 364, 8}));
    EXPECT_EQ(layout.Pane, (Rect{0, 113, 363, 233}));
    EXPECT_EQ(layout.BottomBar, (Rect{0, 346, 364, 25}));
}

TEST(WindowLayout, AWiderWindowWidensTextBoxDividerAndBarButNotThePane)
{
    const WindowLayout layout = LayOutWindow(105, 440);
    EXPECT_EQ(layout.TextBox, (Rect{0, 0, 440, 105}));
    EXPECT_EQ(layout.Divider, (Rect{0, 105, 440, 8}));
    EXPECT_EQ(layout.Pane, (Rect{0, 113, 363, 233}));
    EXPECT_EQ(layout.BottomBar, (Rect{0, 346, 440, 25}));
}

TEST(WindowLayout, PaneHeightFollowsTextBoxUpToItsCap)
{
    struct Case {
        int textBox;
        int paneHeight;
        int emptyStrip;
    };
    const Case cases[] = {
        {40, 272, 26},                // lowest text box: the pane is capped, a strip stays empty
        {65, 272, 1},  {66, 272, 0},  // the pane just fills the free space
        {200, 138, 0}, {308, 30, 0},  // highest text box the divider allows
        {338, 0, 0},                  // no room at all
    };
    for (const Case& c : cases) {
        const Rect pane = LayOutWindow(c.textBox).Pane;
        EXPECT_EQ(pane.Top, c.textBox + 8) << c.textBox;
        EXPECT_EQ(pane.Width, 363) << c.textBox;
        EXPECT_EQ(pane.Height, c.paneHeight) << c.textBox;
        EXPECT_EQ(346 - (pane.Top + pane.Height), c.emptyStrip) << c.textBox;
    }
}

TEST(WindowLayout, DividerHoldsTextBoxBetween40And308)
{
    const std::pair<int, int> cases[] = {
        {-5, 40}, {0, 40},  {30, 40},  // snapped shut, then raised to the minimum
        {31, 40}, {39, 40}, {40, 40}, {105, 105}, {308, 308}, {309, 308}, {1000, 308},
    };
    for (const auto& [requested, height] : cases)
        EXPECT_EQ(ClampTextBoxHeight(requested), height) << requested;
}

}  // namespace
}  // namespace notaline
