// SPDX-License-Identifier: MIT
#include "core/JpegDecompress.h"

#include "support/JpegFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

using test::MakeJpeg;

struct Decoded {
    int code;
    unsigned width;
    unsigned height;
    bool refused;
};

Decoded Decode(const std::string& bytes, const DecodeRequest& request)
{
    RgbBitmap bitmap;
    const int code = DecodeJpegRgb(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), request, bitmap);
    EXPECT_EQ(bitmap.Pixels.data() == nullptr, bitmap.Refused);
    return {code, bitmap.Width, bitmap.Height, bitmap.Refused};
}

// The memory cap, stepped down from the real one so that a small picture
// shows the rule: a picture of 1600 x 1200 needs 5,760,000 bytes at full size.
TEST(JpegDecompress, PastTheCapOrWhenAskedThePictureIsReducedAsFarAsItStillCoversThePane)
{
    const std::string photo = MakeJpeg({.width = 1600, .height = 1200});
    const std::size_t fullSize = 1600 * 1200 * 3;
    const struct {
        const char* what;
        DecodeRequest request;
        unsigned width, height;
    } cases[] = {
        {"at the cap: full size", {.MaxBitmapBytes = fullSize, .CoverWidth = 363, .CoverHeight = 272}, 1600, 1200},
        // One eighth (200 x 150) would be smaller than the pane draws it.
        {"past the cap: a quarter", {.MaxBitmapBytes = fullSize - 1, .CoverWidth = 363, .CoverHeight = 272}, 400, 300},
        {"twice the density: a half",
         {.MaxBitmapBytes = fullSize - 1, .CoverWidth = 726, .CoverHeight = 544},
         800,
         600},
        // Upright it is 1200 x 1600 and drawn 204 x 272: a quarter is 300 x 400.
        {"turned", {.MaxBitmapBytes = fullSize - 1, .Orientation = 6, .CoverWidth = 204, .CoverHeight = 272}, 300, 400},
        {"within the cap, asked to: a quarter",
         {.MaxBitmapBytes = fullSize, .CoverWidth = 363, .CoverHeight = 272, .ReduceToCover = true},
         400,
         300},
    };
    for (const auto& c : cases) {
        const Decoded decoded = Decode(photo, c.request);
        EXPECT_EQ(decoded.code, 0) << c.what;
        EXPECT_EQ(decoded.width, c.width) << c.what;
        EXPECT_EQ(decoded.height, c.height) << c.what;
    }
}

TEST(JpegDecompress, PictureThatPassesTheCapEvenReducedIsRefused)
{
    // A quarter, the least that covers the pane, needs 360,000 bytes.
    const Decoded decoded = Decode(MakeJpeg({.width = 1600, .height = 1200}),
                                   {.MaxBitmapBytes = 359'999, .CoverWidth = 363, .CoverHeight = 272});
    EXPECT_EQ(decoded.code, 0);
    EXPECT_TRUE(decoded.refused);
}

}  // namespace
}  // namespace notaline
