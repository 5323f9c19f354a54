// SPDX-License-Identifier: MIT
#include "core/BottomBarLayout.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// Feeds LayOutBottomBar the widths that the captions need and compares the four boxes, the Save
// button and the client width with a table of expected layouts. A box is as wide as its caption
// needs but not narrower than its design width, and it pushes its neighbour right only when the
// gap between them would fall below 2.
TEST(BottomBarLayout, CaptionsWiderThanDesignedMoveTheirNeighboursAndWidenTheWindowOnlyWhenTheyMust)
{
    // Rectangles read left, top, width, height. Save takes 16 more than its caption: 50 gives 66,
    // placed at 303, which is 6 after the last box ends at 297, so the width grows from 364 to
    // 379.
    const struct {
        const char* what;
        BottomBarCaptions needed;
        BottomBarLayout layout;
    } cases[] = {
        {"captions within their design places",
         {60, 50, 60, 60, 20},
         {{4, 6, 78, 17}, {86, 6, 59, 17}, {151, 6, 71, 17}, {228, 6, 69, 17}, {308, 4, 46, 20}, 364}},
        {"the English captions in DejaVu Sans: the boxes move, Save stays",
         {86, 59, 74, 69, 27},
         {{4, 6, 86, 17}, {92, 6, 59, 17}, {153, 6, 74, 17}, {229, 6, 69, 17}, {308, 4, 46, 20}, 364}},
        {"a longer Save widens to the left while the boxes leave room",
         {60, 50, 60, 60, 33},
         {{4, 6, 78, 17}, {86, 6, 59, 17}, {151, 6, 71, 17}, {228, 6, 69, 17}, {305, 4, 49, 20}, 364}},
        {"a still longer Save moves right and the window widens by as much",
         {60, 50, 60, 60, 50},
         {{4, 6, 78, 17}, {86, 6, 59, 17}, {151, 6, 71, 17}, {228, 6, 69, 17}, {303, 4, 66, 20}, 379}},
        {"long captions throughout",
         {79, 74, 94, 95, 55},
         {{4, 6, 79, 17}, {86, 6, 74, 17}, {162, 6, 94, 17}, {258, 6, 95, 17}, {359, 4, 71, 20}, 440}},
    };
    for (const auto& c : cases) {
        const BottomBarLayout layout = LayOutBottomBar(c.needed);
        EXPECT_EQ(layout.ShowImageBox, c.layout.ShowImageBox) << c.what;
        EXPECT_EQ(layout.BackupBox, c.layout.BackupBox) << c.what;
        EXPECT_EQ(layout.KeepDateBox, c.layout.KeepDateBox) << c.what;
        EXPECT_EQ(layout.ReadOnlyBox, c.layout.ReadOnlyBox) << c.what;
        EXPECT_EQ(layout.SaveButton, c.layout.SaveButton) << c.what;
        EXPECT_EQ(layout.ClientWidth, c.layout.ClientWidth) << c.what;
    }
}

}  // namespace
}  // namespace notaline
