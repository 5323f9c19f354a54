// SPDX-License-Identifier: MIT
#include "formats/IsobmffBoxes.h"

#include "formats/IsobmffError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::Hex;

// Feeds hand-written hex bytes to the box decoder and checks the offsets that come back, or the
// error that is thrown. Single headers go through DecodeBoxHeader, a run of sibling boxes through
// ChildBoxes, and the contents of a box through the BoxFields cursor. Offsets count from the start
// of the byte string, and the limit is passed in separately, so a case can hold a bare header
// whose payload is not there.
struct HeaderCase {
    const char* Name;
    std::string Bytes;
    std::uint64_t Limit;
    Box::SizeForm Form;
    std::uint64_t Payload;
    std::uint64_t End;
};

TEST(BoxHeader, GivesWhereEachSizeFormPutsTheBox)
{
    const HeaderCase cases[] = {
        {"compact", Hex("00 00 00 0C 66 72 65 65"), 40, Box::SizeForm::Compact, 8, 12},
        {"large", Hex("00 00 00 01 6D 64 61 74 00 00 00 00 00 00 00 14"), 40, Box::SizeForm::Large, 16, 20},
        {"to the end", Hex("00 00 00 00 6D 64 61 74"), 40, Box::SizeForm::ToEnd, 8, 40},
        {"exactly to the limit", Hex("00 00 00 28 66 72 65 65"), 40, Box::SizeForm::Compact, 8, 40},
    };
    for (const HeaderCase& c : cases) {
        // The limit of 40 stands for the parent's end, not the length of the bytes. Size 0x28 is
        // 40 and just fits.
        const Box box = DecodeBoxHeader(c.Bytes, 0, c.Limit);
        EXPECT_EQ(box.Form, c.Form) << c.Name;
        EXPECT_EQ(box.Payload, c.Payload) << c.Name;
        EXPECT_EQ(box.End, c.End) << c.Name;
    }
    EXPECT_EQ(DecodeBoxHeader(Hex("00 00 00 0C 66 72 65 65"), 0, 12).Type, FourCc("free"));
}

TEST(BoxHeader, RefusesSizesThatDoNotFit)
{
    // Several rows miss by one against the limit of 40: size 7 under an 8-byte header, 0x29 = 41
    // past the parent, largesize 0x0F = 15 under a 16-byte header.
    const std::pair<const char*, std::string> cases[] = {
        {"shorter than its header", Hex("00 00 00 07 66 72 65 65")},
        {"past its parent", Hex("00 00 00 29 66 72 65 65")},
        {"largesize shorter than its header", Hex("00 00 00 01 6D 64 61 74 00 00 00 00 00 00 00 0F")},
        {"largesize past its parent", Hex("00 00 00 01 6D 64 61 74 00 00 00 00 00 00 01 00")},
        {"largesize cut short", Hex("00 00 00 01 6D 64 61 74 00 00")},
        {"header cut short", Hex("00 00 00 08 66 72")},
    };
    for (const auto& [name, bytes] : cases) {
        try {
            DecodeBoxHeader(bytes, 0, 40);
            ADD_FAILURE() << name;
        } catch (const IsobmffError& error) {
            EXPECT_EQ(error.Fault(), IsobmffFault::DamagedBox) << name;
        }
    }
}

TEST(ChildBoxes, WalksToTheEndAndRefusesBytesLeftOver)
{
    const std::string two = Hex("00 00 00 08 66 72 65 65 00 00 00 0A 73 6B 69 70 AA BB");
    const std::vector<Box> boxes = ChildBoxes(two, 0, two.size());
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].Begin, 8U);
    EXPECT_EQ(boxes[1].End, 18U);
    // Three spare bytes cannot hold an 8-byte header, so the walk must throw rather than drop
    // them.
    EXPECT_THROW(ChildBoxes(two + Hex("00 00 00"), 0, two.size() + 3), IsobmffError);
}

TEST(BoxFields, ReadsBigEndianAndStopsAtTheEnd)
{
    const std::string bytes = Hex("01 02 03 04 05 61 62 00 FF");
    BoxFields fields(bytes, 0, bytes.size());
    EXPECT_EQ(fields.Number(2), 0x0102U);
    EXPECT_EQ(fields.Number(0), 0U);
    EXPECT_EQ(fields.Number(3), 0x030405U);
    // The two numbers took five bytes; the text takes "ab" and its zero, leaving just FF. That is
    // too short for Number(2) and has no zero to end a second text.
    EXPECT_EQ(fields.Text(), "ab");
    EXPECT_THROW(fields.Number(2), IsobmffError);
    EXPECT_THROW(fields.Text(), IsobmffError);
    EXPECT_EQ(BigEndian(0x0102, 4), Hex("00 00 01 02"));
    EXPECT_TRUE(FitsIn(0xFFFFFFFF, 4));
    EXPECT_FALSE(FitsIn(0x100000000, 4));
    EXPECT_FALSE(FitsIn(1, 0));
}

}  // namespace
}  // namespace notaline
