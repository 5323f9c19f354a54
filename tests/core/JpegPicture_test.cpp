#include "core/JpegPicture.h"

#include "platform/Error.h"
#include "support/ErrorMessage.h"
#include "support/JpegFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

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

TEST_F(JpegPictureTest, PictureTooLargeForMemoryIsRefusedClearly)
{
    std::string bytes = MakeJpeg({});
    const std::size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    bytes.replace(frame + 5, 4, test::Hex("EA 60 EA 60"));  // 60000 x 60000
    JpegPicture picture = LoadBytes(bytes);
    ASSERT_EQ(picture.Width(), 60000);

    EXPECT_EQ(test::ErrorMessage([&] { picture.Decode(); }),
              "Not enough memory to show a picture of 60000 x 60000 pixels");
    EXPECT_EQ(picture.Pixels(), nullptr);
}

}  // namespace
}  // namespace notaline
