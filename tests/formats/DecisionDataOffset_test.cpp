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
        const std::string payload = exif.Bytes();
        const auto offset = FindDecisionDataOffset(payload, 24);
        ASSERT_TRUE(offset) << bigEndian;
        EXPECT_EQ(offset->Value, 0x12345u);
        EXPECT_EQ(offset->BigEndian, bigEndian);
        // The value sits in the MakerNote's only entry, 8 bytes in.
        EXPECT_EQ(offset->ValuePosition, 24u + 6 + 62 + 2 + 8);
        const std::string encoded = EncodeDecisionDataOffset(*offset, 0x12345);
        EXPECT_EQ(payload.substr(offset->ValuePosition - 24, 4), encoded);
    }
}

TEST(DecisionDataOffset, NothingFoundWhereTheChainDoesNotHold)
{
    const auto variant = [](auto change) {
        CanonExif exif;
        change(exif);
        return exif.Bytes();
    };
    const std::string whole = CanonExif{}.Bytes();
    const std::pair<const char*, std::string> cases[] = {
        {"another maker", variant([](CanonExif& e) { e.Make = "Nikon"; })},
        {"the MakerNote past the end", variant([](CanonExif& e) { e.MakerNoteOffset = 4000; })},
        {"the offset not a LONG", variant([](CanonExif& e) { e.OffsetType = 3; })},
        {"cut inside the MakerNote", whole.substr(0, whole.size() - 8)},
        {"cut inside IFD0", whole.substr(0, 20)},
        {"no TIFF header", std::string("Exif\0\0XX", 8)},
        {"XMP, not EXIF", "http://ns.adobe.com/xap/1.0/"},
    };
    for (const auto& [name, payload] : cases)
        EXPECT_FALSE(FindDecisionDataOffset(payload, 0)) << name;
}

}  // namespace
}  // namespace notaline
