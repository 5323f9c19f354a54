// SPDX-License-Identifier: MIT
#include "core/JpegPicture.h"

#include "core/WindowLayout.h"

#include "platform/Error.h"
#include "support/ErrorMessage.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>
#include <sys/resource.h>

namespace notaline {
namespace {

using test::JpegColours;
using test::JpegFixture;
using test::MakeJpeg;
using test::TempDir;
using test::WriteBytes;

std::array<int, 3> PixelAt(const JpegPicture& picture, int x, int y)
{
    const unsigned char* p = picture.Pixels() + static_cast<std::size_t>(y) * picture.BytesPerLine() + x * 3;
    return {p[0], p[1], p[2]};
}

class JpegPictureTest : public testing::Test {
protected:
    // Writes the bytes as a .jpg and loads it.
    JpegPicture LoadBytes(const std::string& bytes)
    {
        WriteBytes(path_, bytes);
        return JpegPicture::Load(path_);
    }

    TempDir dir_;
    std::string path_ = dir_.file("picture.jpg");
};

TEST_F(JpegPictureTest, LoadTakesTheSizeFromTheHeaderWithoutDecoding)
{
    const JpegPicture picture = LoadBytes(MakeJpeg({.width = 40, .height = 24}));
    EXPECT_EQ(picture.Width(), 40);
    EXPECT_EQ(picture.Height(), 24);
    EXPECT_FALSE(picture.Decoded());
    EXPECT_EQ(picture.Pixels(), nullptr);
}

TEST_F(JpegPictureTest, LoadRefusesWhatIsNotJpegAndFilesThatCannotBeOpened)
{
    WriteBytes(path_, test::Hex("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52"));
    EXPECT_EQ(test::ErrorMessage([&] { JpegPicture::Load(path_); }), "JPEG error #" + std::to_string(JERR_NO_SOI));
    EXPECT_EQ(JERR_NO_SOI, 53);  // the 6b numbering the user sees

    const std::string missing = dir_.file("missing.jpg");
    EXPECT_EQ(test::ErrorMessage([&] { JpegPicture::Load(missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
}

TEST_F(JpegPictureTest, ZeroByteFileLoadsEmptyAndFailsToDecodeOnceWithError42)
{
    JpegPicture picture = LoadBytes("");
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);

    EXPECT_EQ(test::ErrorMessage([&] { picture.Decode(); }), "JPEG error #" + std::to_string(JERR_INPUT_EMPTY));
    EXPECT_EQ(JERR_INPUT_EMPTY, 42);
    EXPECT_TRUE(picture.Decoded());
    EXPECT_NO_THROW(picture.Decode()) << "a picture is decoded once only";
}

TEST_F(JpegPictureTest, EveryColourModelDecodesToTheRightRgb)
{
    const std::array<int, 3> expected = {204, 44, 132};
    const struct {
        const char* name;
        JpegFixture fixture;
    } cases[] = {
        {"rgb", {.sample = {204, 44, 132}}},
        {"progressive rgb", {.progressive = true, .sample = {204, 44, 132}}},
        // Inverted (Adobe) and plain CMYK for the same inks: C 0, M 200, Y 90, K 51.
        {"adobe cmyk", {.colours = JpegColours::Cmyk, .sample = {255, 55, 165, 204}}},
        {"plain cmyk", {.colours = JpegColours::Cmyk, .adobeMarker = false, .sample = {0, 200, 90, 51}}},
        {"ycck", {.colours = JpegColours::Ycck, .sample = {255, 55, 165, 204}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegFixture fixture = c.fixture;
        fixture.width = 24;
        fixture.height = 20;
        JpegPicture picture = LoadBytes(MakeJpeg(fixture));
        picture.Decode();
        ASSERT_EQ(picture.Width(), 24);
        ASSERT_EQ(picture.Height(), 20);
        const auto pixel = PixelAt(picture, 12, 10);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], expected[channel], 6) << "channel " << channel;
    }
}

TEST_F(JpegPictureTest, GreyscaleComesOutGrey)
{
    JpegPicture picture = LoadBytes(MakeJpeg({.colours = JpegColours::Grey, .sample = {90}}));
    picture.Decode();
    EXPECT_EQ(PixelAt(picture, 3, 5), (std::array<int, 3>{90, 90, 90}));
}

TEST_F(JpegPictureTest, TruncatedFileDecodesWhatIsThereWithoutError)
{
    const std::string whole = MakeJpeg({.width = 64, .height = 64, .photoLike = true});
    JpegPicture complete = LoadBytes(whole);
    complete.Decode();
    JpegPicture truncated = LoadBytes(whole.substr(0, whole.size() * 3 / 4));

    EXPECT_NO_THROW(truncated.Decode());
    ASSERT_EQ(truncated.Width(), 64);
    ASSERT_EQ(truncated.Height(), 64);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(truncated.Pixels()), truncated.BytesPerLine()),
              std::string_view(reinterpret_cast<const char*>(complete.Pixels()), complete.BytesPerLine()));
}

TEST_F(JpegPictureTest, DecoderErrorKeepsTheSizedBitmap)
{
    // The last scan of a progressive file asks for a Huffman table that was
    // never defined: an error after the bitmap has been sized. A marker can
    // be found by its bytes, since FF within scan data is always stuffed.
    std::string bytes = MakeJpeg({.width = 32, .height = 16, .progressive = true});
    const std::size_t lastScan = bytes.rfind("\xFF\xDA");
    ASSERT_NE(lastScan, std::string::npos);
    bytes[lastScan + 6] = '\x33';  // the first component's table selectors
    JpegPicture picture = LoadBytes(bytes);

    EXPECT_EQ(test::ErrorMessage([&] { picture.Decode(); }), "JPEG error #" + std::to_string(JERR_NO_HUFF_TABLE));
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Height(), 16);
    EXPECT_NE(picture.Pixels(), nullptr);
}

// A picture of 32 x 16 whose top-left quarter is red and the rest blue, as
// stored; where the red quarter is after the turn tells which turn it was.
const std::array<int, 3> Red = {220, 20, 30};
const std::array<int, 3> Blue = {20, 40, 220};

JpegFixture QuarterRed(std::string app1 = "", JpegColours colours = JpegColours::Rgb)
{
    return {.width = 32,
            .height = 16,
            .colours = colours,
            .sample = {20, 40, 220},
            .topLeftQuarter = std::array<unsigned char, 4>{220, 20, 30},
            .app1 = std::move(app1)};
}

// Every pixel is red inside the quarter at the given corner and blue outside,
// away from the quarter's edges, where the colours blend.
void ExpectRedQuarterAt(const JpegPicture& picture, bool right, bool bottom)
{
    const int halfWidth = picture.Width() / 2;
    const int halfHeight = picture.Height() / 2;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (std::abs(x - halfWidth) < 3 || std::abs(y - halfHeight) < 3)
                continue;
            const bool inQuarter = (x >= halfWidth) == right && (y >= halfHeight) == bottom;
            const auto pixel = PixelAt(picture, x, y);
            const auto& expected = inQuarter ? Red : Blue;
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_NEAR(pixel[channel], expected[channel], 12) << x << "," << y << " channel " << channel;
        }
    }
}

TEST_F(JpegPictureTest, EachExifOrientationIsTurnedUprightAtTheDecode)
{
    const struct {
        int orientation;
        bool swapped, right, bottom;
    } cases[] = {
        {1, false, false, false}, {2, false, true, false}, {3, false, true, true}, {4, false, false, true},
        {5, true, false, false},  {6, true, true, false},  {7, true, true, true},  {8, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        JpegPicture picture = LoadBytes(MakeJpeg(QuarterRed(test::ExifWithOrientation(c.orientation))));
        const int width = c.swapped ? 16 : 32;
        const int height = c.swapped ? 32 : 16;
        EXPECT_EQ(picture.Width(), width) << "before the decode";
        EXPECT_EQ(picture.Height(), height);
        picture.Decode();
        ASSERT_EQ(picture.Width(), width);
        ASSERT_EQ(picture.Height(), height);
        ASSERT_EQ(picture.BytesPerLine(), static_cast<std::size_t>(width) * 3);
        ExpectRedQuarterAt(picture, c.right, c.bottom);
    }
}

TEST_F(JpegPictureTest, CmykPicturesAreTurnedToo)
{
    // Inverted CMYK (Adobe) for the same red and blue as the RGB cases.
    JpegFixture fixture = QuarterRed(test::ExifWithOrientation(6), JpegColours::Cmyk);
    fixture.sample = {20, 40, 220, 255};
    fixture.topLeftQuarter = std::array<unsigned char, 4>{220, 20, 30, 255};
    JpegPicture picture = LoadBytes(MakeJpeg(fixture));
    picture.Decode();
    ASSERT_EQ(picture.Width(), 16);
    ExpectRedQuarterAt(picture, true, false);
}

TEST_F(JpegPictureTest, BrokenExifShowsThePictureAsStoredWithoutError)
{
    std::string truncated = test::ExifWithOrientation(6).substr(0, 22);
    std::string looping = test::ExifWithOrientation(6);
    looping.replace(16, 2, "\x10\x01");                          // another tag instead of the orientation
    looping.replace(28, 4, std::string("\x08\x00\x00\x00", 4));  // the next directory is the first again
    std::string outside = test::ExifWithOrientation(6);
    outside.replace(10, 4, "\xF0\xFF\xFF\x7F");
    for (const std::string& app1 : {truncated, looping, outside}) {
        JpegPicture picture = LoadBytes(MakeJpeg(QuarterRed(app1)));
        EXPECT_NO_THROW(picture.Decode());
        ASSERT_EQ(picture.Width(), 32);
        ExpectRedQuarterAt(picture, false, false);
    }
}

TEST_F(JpegPictureTest, TheExifThumbnailStandsInTurnedAsThePictureIs)
{
    // A 400 x 300 photo lying on its side (orientation 6) whose thumbnail,
    // 32 x 16, shows the red quarter; upright the picture is 300 x 400 and
    // the thumbnail's red quarter at its top right.
    const std::string thumbnail = MakeJpeg(QuarterRed());
    JpegPicture picture = LoadBytes(MakeJpeg(
        {.width = 400, .height = 300, .sample = {20, 40, 220}, .app1 = test::ExifWithThumbnail(6, thumbnail)}));
    const std::shared_ptr<const PictureStandIn> standIn = picture.DecodeThumbnail();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->FullWidth, 300);
    EXPECT_EQ(standIn->FullHeight, 400);
    ASSERT_EQ(standIn->Bitmap.Width, 16u);
    ASSERT_EQ(standIn->Bitmap.Height, 32u);
    const unsigned char* topRight = standIn->Bitmap.Pixels.data() + (2 * 16 + 13) * 3;
    EXPECT_GT(topRight[0], 150);
    EXPECT_LT(topRight[2], 100);
    EXPECT_EQ(picture.DecodeThumbnail(), nullptr) << "the thumbnail's bytes are let go";
    EXPECT_FALSE(picture.Decoded());

    EXPECT_EQ(LoadBytes(MakeJpeg(QuarterRed(test::ExifWithOrientation(6)))).DecodeThumbnail(), nullptr);
    // A thumbnail that begins as a JPEG and is none.
    const std::string broken = test::ExifWithThumbnail(1, std::string("\xFF\xD8\xFF\xD9garbage", 11));
    EXPECT_EQ(LoadBytes(MakeJpeg(QuarterRed(broken))).DecodeThumbnail(), nullptr);
}

TEST_F(JpegPictureTest, PictureTooLargeForMemoryAtFullSizeIsDecodedReduced)
{
    // 22000 x 17000 is 374 megapixels: 1.05 GiB at full size, past the cap.
    // The pane draws it at most 352 x 272, and one eighth, 2750 x 2125, still
    // covers that. One colour keeps the file small.
    JpegPicture picture = LoadBytes(MakeJpeg({.width = 22000, .height = 17000, .sample = {40, 160, 90}}));
    EXPECT_NO_THROW(picture.Decode());
    EXPECT_EQ(picture.Width(), 2750);
    EXPECT_EQ(picture.Height(), 2125);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1375, 1062}, std::pair{2749, 2124}}) {
        const auto pixel = PixelAt(picture, x, y);
        EXPECT_NEAR(pixel[0], 40, 3) << x << "," << y;
        EXPECT_NEAR(pixel[1], 160, 3);
        EXPECT_NEAR(pixel[2], 90, 3);
    }
}

// The bytes of address space this process has mapped.
rlim_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<rlim_t>(std::stoul(line.substr(7))) * 1024;
    }
    return 0;
}

TEST_F(JpegPictureTest, BitmapTheSystemCannotGiveIsRefusedClearly)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space this test takes away";
#endif
    JpegPicture picture = LoadBytes(MakeJpeg({.width = 6000, .height = 4000}));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    // 64 MiB more than is mapped now: room for the decoder, not for the 69 MiB bitmap.
    const rlimit tight{MappedBytes() + (rlim_t{64} << 20), old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    // A pane as large as the photo: nothing to reduce.
    const std::string error = test::ErrorMessage([&] { picture.Decode({6000, 4000}); });
    ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);

    EXPECT_EQ(error, "Not enough memory to show a picture of 6000 x 4000 pixels");
    EXPECT_EQ(picture.Pixels(), nullptr);
}

}  // namespace
}  // namespace notaline
