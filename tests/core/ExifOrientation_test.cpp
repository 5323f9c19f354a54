// SPDX-License-Identifier: MIT
#include "core/ExifOrientation.h"

#include "support/JpegFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

using test::ExifWithOrientation;

// Reads the orientation from EXIF blocks built in memory, first whole ones in both byte orders,
// then damaged ones. Patched overwrites bytes of a good block at fixed positions, and
// OrientationOf hands the result to ExifOrientation. Whatever cannot be read has to give 1, the
// value for a picture shown as stored.
int OrientationOf(const std::string& app1)
{
    return ExifOrientation(reinterpret_cast<const unsigned char*>(app1.data()), app1.size());
}

// The block with the bytes from `at` on replaced.
std::string Patched(std::string app1, std::size_t at, const std::string& bytes)
{
    // As many bytes go out as come in, so the positions behind the patch stay valid. A literal
    // with a zero byte needs std::string with a length, or it would end at that zero.
    return app1.replace(at, bytes.size(), bytes);
}

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder)
{
    // 1 is also the answer to a broken block, so it is the values 2 to 8 that prove the tag was
    // read.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        EXPECT_EQ(OrientationOf(ExifWithOrientation(orientation)), orientation);
        EXPECT_EQ(OrientationOf(ExifWithOrientation(orientation, true)), orientation);
    }
}

TEST(ExifOrientation, AnythingMalformedOrMissingMeansAsStored)
{
    // Positions in this little-endian block: byte order at 6, offset of the first directory at 10,
    // entry count at 14, then the entry with tag at 16, type at 18, count at 20 and value at 24,
    // and the next directory's offset at 28. Offsets count from byte 6: 8 means byte 14, the first
    // directory itself, and 0x1A means byte 32, just past the end.
    const std::string six = ExifWithOrientation(6);
    const std::string otherTag = Patched(six, 16, std::string("\x10\x01", 2));
    const struct {
        const char* what;
        std::string app1;
        int orientation;
    } cases[] = {
        {"empty", "", 1},
        {"XMP, not EXIF", "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 1},
        {"cut in the TIFF header", six.substr(0, 11), 1},
        {"cut inside the entry", six.substr(0, 25), 1},
        {"first directory outside the segment", Patched(six, 10, "\xF0\xFF\xFF\xFF"), 1},
        {"directory just past the end", Patched(six, 10, std::string("\x1A\x00\x00\x00", 4)), 1},
        {"more entries claimed than there are", Patched(otherTag, 14, "\xFF\xFF"), 1},
        {"...but the tag comes first", Patched(six, 14, "\xFF\xFF"), 6},
        {"next directory loops back, no tag", Patched(otherTag, 28, std::string("\x08\x00\x00\x00", 4)), 1},
        {"next directory loops back, with tag", Patched(six, 28, std::string("\x08\x00\x00\x00", 4)), 6},
        {"value 0", Patched(six, 24, std::string("\x00", 1)), 1},
        {"value 9", Patched(six, 24, "\x09"), 1},
        {"type LONG", Patched(six, 18, "\x04"), 1},
        {"two values", Patched(six, 20, "\x02"), 1},
        {"not a TIFF byte order", Patched(six, 6, "XX"), 1},
        {"wrong TIFF magic", Patched(six, 8, "\x2B"), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrientationOf(c.app1), c.orientation) << c.what;
}

}  // namespace
}  // namespace notaline
