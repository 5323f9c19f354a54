// SPDX-License-Identifier: MIT
#include "formats/DecisionDataOffset.h"

#include "support/CanonExif.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

using test::CanonExif;

TEST(DecisionDataOffset, FoundInEitherByteOrderAndRewrittenInIt)
{
    for (const bool bigEndian : {false, true}) {
        CanonExif exif;
        exif.BigEndian = bigEndian;
        const std::string tiff = exif.Tiff();
        // The 24 stands for the place of the TIFF data within a larger file. It is added to the
        // position found, so ValuePosition counts from the start of that file: 24 + 62 + 2 + 8 =
        // 96.
        const auto offset = FindDecisionDataOffset(tiff, 24);
        ASSERT_TRUE(offset) << bigEndian;
        EXPECT_EQ(offset->Value, 0x12345u);
        EXPECT_EQ(offset->BigEndian, bigEndian);
        // The value sits in the MakerNote's only entry, 8 bytes in.
        EXPECT_EQ(offset->ValuePosition, 24u + 62 + 2 + 8);
        const std::string encoded = EncodeDecisionDataOffset(*offset, 0x12345);
        // Taking the 24 off again gives offset 72 within the TIFF data. Encoding the value that
        // was read must reproduce the four bytes there, in the byte order found.
        EXPECT_EQ(tiff.substr(offset->ValuePosition - 24, 4), encoded);
    }
}

TEST(DecisionDataOffset, NothingFoundWhereTheChainDoesNotHold)
{
    // Each variant spoils one link of an otherwise complete structure, so a result could come only
    // from a check that is not made.
    const auto variant = [](auto change) {
        CanonExif exif;
        change(exif);
        return exif.Tiff();
    };
    const std::string whole = CanonExif{}.Tiff();
    // Type 3 is a SHORT in TIFF, where the value has to be a LONG.
    const std::pair<const char*, std::string> cases[] = {
        {"another maker", variant([](CanonExif& e) { e.Make = "Nikon"; })},
        {"the MakerNote past the end", variant([](CanonExif& e) { e.MakerNoteOffset = 4000; })},
        {"the offset not a LONG", variant([](CanonExif& e) { e.OffsetType = 3; })},
        {"cut inside the MakerNote", whole.substr(0, whole.size() - 8)},
        {"cut inside IFD0", whole.substr(0, 20)},
        {"no TIFF header", "XX"},
        {"XMP, not EXIF", "http://ns.adobe.com/xap/1.0/"},
    };
    for (const auto& [name, tiff] : cases)
        EXPECT_FALSE(FindDecisionDataOffset(tiff, 0)) << name;
}

}  // namespace
}  // namespace notaline
