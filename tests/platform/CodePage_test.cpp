// SPDX-License-Identifier: MIT
#include "platform/CodePage.h"

#include "support/ScopedLocale.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::Hex;
using test::ScopedLocale;

// Every kind of byte run that is not well-formed UTF-8 must survive a decode
// and an encode unchanged.
TEST(CodePageUtf8, KeepsEveryByteOfMalformedInput)
{
    const CodePage utf8("UTF-8");
    const std::string cases[] = {
        Hex("63 61 66 E9"),                 // Latin-1 "café"
        Hex("E2 82"),                       // a sequence cut short at the end
        Hex("E2 82 41"),                    // ... and in the middle
        Hex("C0 AF"),                       // overlong "/"
        Hex("E0 80 AF"),                    // overlong, three bytes
        Hex("F0 82 82 AC"),                 // overlong, four bytes
        Hex("ED A0 80 ED B0 80"),           // an encoded surrogate pair
        Hex("F4 90 80 80"),                 // above U+10FFFF
        Hex("80 BF FE FF F8 88 80 80 80"),  // bytes that never start a sequence
        Hex("C3 A9 E2 82 AC F0 9F 98 80"),  // well-formed, for contrast
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(utf8.Encode(utf8.Decode(bytes)), bytes) << "for " << ::testing::PrintToString(bytes);
}

TEST(CodePageUtf8, DecodesCharactersAndEscapesStrayBytes)
{
    const CodePage utf8("UTF-8");
    EXPECT_EQ(utf8.Decode(Hex("41 C3 A9 E2 82 AC F0 9F 98 80")), u"A\u00E9\u20AC\U0001F600");
    // The escape keeps the byte in the low eight bits: U+DC00 + byte.
    EXPECT_EQ(utf8.Decode(Hex("E9 41 ED A0 80")), std::u16string({0xDCE9, u'A', 0xDCED, 0xDCA0, 0xDC80}));
}

TEST(CodePageUtf8, LoneSurrogatesThatEscapeNoByteBecomeQuestionMarks)
{
    const CodePage utf8("UTF-8");
    EXPECT_EQ(utf8.Encode(std::u16string({u'a', 0xD800, u'b'})), "a?b");
    EXPECT_EQ(utf8.Encode(std::u16string({0xDC00, 0xDC7F, 0xDFFF})), "???");
    EXPECT_EQ(utf8.Encode(std::u16string({0xD83D})), "?");  // a pair cut short at the end
    EXPECT_EQ(utf8.Encode(std::u16string({0xDC80, 0xDCFF})), Hex("80 FF"));
}

TEST(CodePage, TheCLocaleAndUnknownSetsCountAsUtf8)
{
    EXPECT_TRUE(CodePage("ANSI_X3.4-1968").IsUtf8());
    EXPECT_TRUE(CodePage("utf8").IsUtf8());
    EXPECT_TRUE(CodePage("NO-SUCH-CHARSET").IsUtf8());
    EXPECT_FALSE(CodePage("ISO-8859-15").IsUtf8());

    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        ScopedLocale locale(name);
        ASSERT_TRUE(locale.active()) << name;
        EXPECT_TRUE(CodePage::Current().IsUtf8()) << name;
    }
}

TEST(CodePageSingleByte, EveryByteOfLatin1ComesBack)
{
    const CodePage latin1("ISO-8859-1");
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::u16string text = latin1.Decode(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(text[0xE9 - 1], u'\u00E9');
    EXPECT_EQ(latin1.Encode(text), all);
}

TEST(CodePageSingleByte, SubstitutesInsteadOfFailing)
{
    const CodePage latin9("ISO-8859-15");
    EXPECT_EQ(latin9.Decode(Hex("A4")), u"\u20AC");
    EXPECT_EQ(latin9.Encode(u"\u20AC"), Hex("A4"));
    // No form in the set and no transliteration: "?" per character, a
    // surrogate pair and a lone surrogate included.
    EXPECT_EQ(latin9.Encode(u"a\u4E2D\U0001F600b"), "a??b");
    EXPECT_EQ(latin9.Encode(std::u16string({u'x', 0xDC80, u'y', 0xD800})), "x?y?");

    // Bytes that CP1252 leaves undefined decode to U+FFFD, one per byte.
    const CodePage windows("CP1252");
    EXPECT_EQ(windows.Decode(Hex("41 81 80 8D 42")), u"A\uFFFD\u20AC\uFFFDB");
}

TEST(CodePageSingleByte, CurrentFollowsTheLocale)
{
    ScopedLocale locale("en_US.ISO-8859-1");
    if (!locale.active())
        GTEST_SKIP() << locale.missing();
    const CodePage current = CodePage::Current();
    EXPECT_EQ(current.Charset(), "ISO-8859-1");
    EXPECT_EQ(current.Decode(Hex("E9")), u"\u00E9");
}

}  // namespace
}  // namespace notaline
