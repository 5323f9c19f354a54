// SPDX-License-Identifier: MIT
#include "platform/WindowsCodePage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::Hex;

WindowsCodePage Open(int number)
{
    auto codePage = WindowsCodePage::Open(number);
    if (!codePage)
        throw std::runtime_error("iconv lacks code page " + std::to_string(number));
    return std::move(*codePage);
}

TEST(WindowsCodePage, OnlyAsciiBasedCodePagesThatIconvHasOpen)
{
    for (int number : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 437, 850})
        EXPECT_TRUE(WindowsCodePage::Open(number)) << number;
    for (int number : {0, -1252, 1140, 65001, 70000, 12})
        EXPECT_FALSE(WindowsCodePage::Open(number)) << number;
}

// Whatever the bytes, the text goes back to exactly them.
TEST(WindowsCodePage, EveryCharacterComesBackAsTheBytesItWasReadFrom)
{
    const struct {
        int number;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        // An accent after its letter stays a character of its own; iconv
        // would join them into one that 1258 writes as a single byte.
        {1258, Hex("61 EC"), u"a\u0301"},
        {1255, Hex("F9 D1"), u"\u05E9\u05C1"},
        // 932 has two byte pairs for some characters and writes back only
        // one of them: the other pair stays bytes.
        {932, Hex("FA 5C ED 40"), std::u16string({0x7E8A, 0xDCED, u'@'})},
        // A lead byte without its second byte, or with one that makes no
        // character, is kept as itself; the byte behind it is read anew.
        {932, Hex("41 82"), std::u16string({u'A', 0xDC82})},
        {936, Hex("81 0A 41"), std::u16string({0xDC81, u'\n', u'A'})},
        {1252, Hex("80 81 FF"), std::u16string({0x20AC, 0xDC81, 0xFF})},
    };
    for (const auto& c : cases) {
        const WindowsCodePage codePage = Open(c.number);
        const std::u16string text = codePage.Decode(c.bytes);
        EXPECT_EQ(text, c.text) << c.number;
        EXPECT_EQ(codePage.Encode(text), c.bytes) << c.number;
    }
}

TEST(WindowsCodePage, ATextWithACharacterTheCodePageLacksDoesNotEncode)
{
    const WindowsCodePage western = Open(1252);
    EXPECT_EQ(western.Encode(u"\u20AC\u00E9"), Hex("80 E9"));
    EXPECT_FALSE(western.Encode(u"caf\u00E9 \u65E5"));
    EXPECT_FALSE(western.Encode(u"\u0101"));  // no stand-in "a" either
    EXPECT_FALSE(western.Encode(std::u16string(1, 0xD800)));
    EXPECT_FALSE(western.Encode(std::u16string(1, 0xDC00)));
}

}  // namespace
}  // namespace notaline
