// SPDX-License-Identifier: MIT
#include "core/PictureGeometry.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// Fractions are dropped. In 363 x 233, 1024 x 768 is bound by the height: 1024 * 233 / 768 gives
// width 310, and (363 - 310) / 2 gives left 26. In 363 x 272 it fills the pane, as 768 * 363 /
// 1024 = 272.25 becomes 272. A 2000 x 1 picture shrinks to height 0.
TEST(PictureDestination, CentresSmallPicturesAndShrinksLargeOnesKeepingTheirShape)
{
    const struct {
        int width, height, paneWidth, paneHeight;
        Rect drawn;
    } cases[] = {
        {100, 80, 363, 233, {131, 76, 100, 80}},  {363, 233, 363, 233, {0, 0, 363, 233}},
        {1024, 768, 363, 233, {26, 0, 310, 233}}, {768, 1024, 363, 233, {94, 0, 174, 233}},
        {500, 500, 363, 233, {65, 0, 233, 233}},  {400, 100, 363, 233, {0, 71, 363, 90}},
        {364, 10, 363, 233, {0, 112, 363, 9}},    {2000, 1, 363, 233, {0, 116, 363, 0}},
        {1024, 768, 363, 272, {0, 0, 363, 272}},  {0, 0, 363, 233, {181, 116, 0, 0}},  // nothing decoded: nothing drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.paneWidth << " x "
                                        << c.paneHeight);
        EXPECT_EQ(PictureDestination(c.width, c.height, c.paneWidth, c.paneHeight), c.drawn);
    }
}

}  // namespace
}  // namespace notaline
