// SPDX-License-Identifier: MIT
#include "comment/DecisionDataOffset.h"

#include <gtest/gtest.h>

#include <string>

namespace notaline {
namespace {

// An APP1 EXIF payload laid out as a Canon camera writes one: IFD0 with Make
// and the EXIF IFD pointer, the EXIF IFD with the MakerNote, and the
// MakerNote's bare directory holding tag 0x0083.
struct CanonExif {
    bool BigEndian = false;
    std::string Make = "Canon";
    std::uint32_t MakerNoteOffset = 62;  // from the TIFF header
    std::uint16_t OffsetType = 4;
    std::uint32_t DecisionData = 0x12345;

    std::string Bytes() const
    {
        std::string tiff = BigEndian ? std::string("MM\0\x2A", 4) : std::string("II\x2A\0", 4);
        Put(tiff, 8, 4);
        // IFD0 at 8: Make (ASCII, 6 bytes at 38), EXIF IFD pointer (44).
        Put(tiff, 2, 2);
        Entry(tiff, 0x010F, 2, 6, 38);
        Entry(tiff, 0x8769, 4, 1, 44);
        Put(tiff, 0, 4);
        tiff += std::string(Make.c_str(), 5) + '\0';
        // EXIF IFD at 44: the MakerNote, 18 bytes.
        Put(tiff, 1, 2);
        Entry(tiff, 0x927C, 7, 18, MakerNoteOffset);
        Put(tiff, 0, 4);
        // The MakerNote at 62.
        Put(tiff, 1, 2);
        Entry(tiff, 0x0083, OffsetType, 1, DecisionData);
        Put(tiff, 0, 4);
        return std::string("Exif\0\0", 6) + tiff;
    }

    void Put(std::string& bytes, std::uint32_t value, int width) const
    {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (BigEndian ? width - 1 - i : i);
            bytes += static_cast<char>(value >> shift & 0xFF);
        }
    }
    void Entry(std::string& bytes, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
               std::uint32_t value) const
    {
        Put(bytes, tag, 2);
        Put(bytes, type, 2);
        Put(bytes, count, 4);
        Put(bytes, value, 4);
    }
};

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
