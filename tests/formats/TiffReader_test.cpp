// SPDX-License-Identifier: MIT
#include "formats/TiffReader.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

using namespace std::string_literals;

// A little-endian structure: IFD0 at 8 with two entries, the EXIF IFD
// pointer (to 44, the very end) and an ASCII value of 6 bytes at 38, then
// the link and the value.
const std::string Tiff =
    "II*\0\x08\0\0\0"s                     // header
    "\x02\0"s                              // two entries
    "\x69\x87\x04\0\x01\0\0\0\x2C\0\0\0"s  // 0x8769 LONG 1: 44
    "\x0E\x01\x02\0\x06\0\0\0\x26\0\0\0"s  // 0x010E ASCII 6 at 38
    "\0\0\0\0"s                            // no next IFD; ends at 38
    "Hello\0"s;                            // the value, 38..44

TEST(TiffReader, ReadsWhatLiesInsideAndAnswersNoneForTheRest)
{
    ASSERT_FALSE(TiffByteOrderOf("XX*\0\x08\0\0\0"s));
    ASSERT_FALSE(TiffByteOrderOf("II*\0"s));
    const auto order = TiffByteOrderOf(Tiff);
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->BigEndian());
    EXPECT_FALSE(order->Read(Tiff, Tiff.size() - 1, 2));

    const auto ifd0 = ReadIfd0(Tiff, *order);
    ASSERT_TRUE(ifd0);
    EXPECT_TRUE(ifd0->Whole());
    EXPECT_EQ(ExifIfdOffset(*ifd0, *order), 44u);
    ASSERT_NE(ifd0->Find(0x010E), nullptr);
    EXPECT_EQ(TiffValue(Tiff, *ifd0->Find(0x010E)), "Hello\0"s);
    EXPECT_EQ(ifd0->Find(0x0112), nullptr);
    // The EXIF IFD lies at the very end: not even its count is there.
    EXPECT_FALSE(ReadTiffIfd(Tiff, 44, *order));
}

TEST(TiffReader, ADirectoryCutShortKeepsTheEntriesThatLieInside)
{
    const auto order = TiffByteOrderOf(Tiff);
    ASSERT_TRUE(order);
    const std::pair<std::size_t, std::size_t> cuts[] = {{34, 2}, {30, 1}, {21, 0}};  // size, entries inside
    for (const auto& [size, inside] : cuts) {
        const std::string cut = Tiff.substr(0, size);
        const auto ifd = ReadIfd0(cut, *order);
        ASSERT_TRUE(ifd) << size;
        EXPECT_EQ(ifd->Count, 2u) << size;
        EXPECT_EQ(ifd->Entries.size(), inside) << size;
        EXPECT_FALSE(ifd->Whole()) << size;
        EXPECT_FALSE(ifd->Next) << size;
    }
    const auto ifd = ReadIfd0(Tiff.substr(0, 34), *order);
    EXPECT_FALSE(TiffValue(Tiff.substr(0, 34), *ifd->Find(0x010E)));
}

}  // namespace
}  // namespace notaline
