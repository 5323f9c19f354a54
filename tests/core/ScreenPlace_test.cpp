// SPDX-License-Identifier: MIT
#include "core/ScreenPlace.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// Runs KeepWithin over a table of screen areas and checks that the window moves on each axis only
// as far as it must and keeps its size.
TEST(KeepWithin, MovesTheWindowTheLeastThatPutsItOnTheArea)
{
    const Rect window{555, 181, 376, 413};  // the design place, a title bar included
    // In the area 800 wide the right edge, 555 + 376 = 931, lies outside, so the left becomes 800
    // - 376 = 424.
    const struct {
        const char* what;
        Rect area;
        Rect kept;
    } cases[] = {
        {"large screen: where it is", {0, 0, 1280, 1024}, window},
        {"800 x 600: left to the right edge", {0, 0, 800, 600}, {424, 181, 376, 413}},
        {"a panel along the bottom", {0, 0, 800, 560}, {424, 147, 376, 413}},
        {"a panel along the top and the left", {60, 300, 1220, 724}, {555, 300, 376, 413}},
        {"second screen on the right", {1280, 0, 1024, 768}, {1280, 181, 376, 413}},
        {"smaller than the window: the top-left shows", {0, 0, 320, 240}, {0, 0, 376, 413}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepWithin(window, c.area), c.kept) << c.what;
}

}  // namespace
}  // namespace notaline
