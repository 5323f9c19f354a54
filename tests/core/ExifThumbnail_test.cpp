// SPDX-License-Identifier: MIT
#include "core/ExifThumbnail.h"

#include "support/JpegFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

using test::ExifWithOrientation;
using test::ExifWithThumbnail;

// The thumbnail's bytes as found, or "none".
std::string ThumbnailOf(const std::string& app1)
{
    // The run's offset counts from the start of app1, not from the TIFF header inside it, which is
    // why substr can take it as it is.
    const std::optional<ByteRun> run = ExifThumbnail(reinterpret_cast<const unsigned char*>(app1.data()), app1.size());
    return run ? app1.substr(run->Offset, run->Length) : "none";
}

std::string Patched(std::string app1, std::size_t at, const std::string& bytes)
{
    // The length stays the same, so the directory offsets still point where they did.
    return app1.replace(at, bytes.size(), bytes);
}

// Built once, before the tests run, and shared by both of them.
const std::string Thumbnail = test::MakeJpeg({.width = 8, .height = 8});

TEST(ExifThumbnail, FindsTheSecondDirectorysJpegInEitherByteOrder)
{
    EXPECT_EQ(ThumbnailOf(ExifWithThumbnail(6, Thumbnail)), Thumbnail);
    EXPECT_EQ(ThumbnailOf(ExifWithThumbnail(1, Thumbnail, true)), Thumbnail);
    // The length tag as a SHORT, as some writers store it.
    const std::string shortLength =
        Patched(Patched(ExifWithThumbnail(1, Thumbnail), 48, std::string("\x03\x00", 2)), 56, std::string(2, '\0'));
    // Type 3 is SHORT: in little-endian order its value fills bytes 54 and 55, and the other two
    // bytes of the field are cleared.
    EXPECT_EQ(ThumbnailOf(shortLength), Thumbnail);
}

TEST(ExifThumbnail, AnythingMalformedOrMissingMeansNone)
{
    // The second directory's entries start at 34 (offset tag) and 46 (length tag), each with its
    // type 2, its count 4 and its value 8 bytes further on; the thumbnail itself starts at 62. The
    // test above finds the thumbnail in this same block, so each "none" below comes from the one
    // change made.
    const std::string with = ExifWithThumbnail(1, Thumbnail);
    // In the XMP case a good TIFF part follows the wrong header, so the header alone must rule it
    // out. Without its last byte the thumbnail is shorter than its length tag says, and zeros at
    // 62 wipe out the JPEG start marker.
    const struct {
        const char* what;
        std::string app1;
    } cases[] = {
        {"no second directory", ExifWithOrientation(1)},
        {"XMP, not EXIF", std::string("http://ns.adobe.com/xap/1.0/\0", 29) + with.substr(6)},
        {"second directory loops back", Patched(with, 28, std::string("\x08\x00\x00\x00", 4))},
        {"second directory outside the segment", Patched(with, 28, "\xF0\xFF\xFF\x0F")},
        {"no offset tag", Patched(with, 34, std::string("\x0F\x01", 2))},
        {"no length tag", Patched(with, 46, std::string("\x0F\x01", 2))},
        {"offset past the end", Patched(with, 42, "\xFF\xFF\x00\x00")},
        {"length past the end", Patched(with, 54, "\xFF\xFF\x00\x00")},
        {"cut in the thumbnail", with.substr(0, with.size() - 1)},
        {"not a JPEG there", Patched(with, 62, std::string(2, '\0'))},
        {"two offsets", Patched(with, 38, "\x02")},
        {"offset as text", Patched(with, 36, "\x02")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailOf(c.app1), "none") << c.what;
}

}  // namespace
}  // namespace notaline
