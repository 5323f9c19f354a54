/*
 * Checks the two conversions between a comment's payload bytes and UTF-16 text. CommentToText
 * stops at the first NUL, takes CR LF, LF or CR as one line break and ends every line with CR LF;
 * TextToComment encodes the result again. Both work in the locale's character set unless a
 * CodePage is passed, so the tests set the locale before they convert.
 */
#include "complib/CommentText.h"

#include "platform/CodePage.h"
#include "support/ScopedLocale.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::Hex;
using test::ScopedLocale;

class CommentTextUtf8 : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running in the wrong character set.
    void SetUp() override { ASSERT_TRUE(locale_.active()); }

private:
    ScopedLocale locale_{"C.UTF-8"};
};

// A comment loaded and then saved without an edit.
TEST_F(CommentTextUtf8, LoadAndUneditedSave)
{
    struct Case {
        std::string payload;
        std::u16string text;
        std::string saved;
    };
    // LF before CR counts as two breaks, so 41 0A 0D 42 loads as "A", an empty line and "B".
    const Case cases[] = {
        {Hex("41 0D 0A 42 0D 0A"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0D 0A 42"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0A 42 0A"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0D 42"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0A 0D 42"), u"A\r\n\r\nB\r\n", Hex("41 0D 0A 0D 0A 42 0D 0A")},
        {Hex("41 00 42"), u"A\r\n", Hex("41 0D 0A")},
        {Hex("0D 0A"), u"\r\n", Hex("0D 0A")},
        {"", u"", ""},
        // Further cases of the same rules.
        {Hex("0D 0A 0D 0A 0D 0A"), u"\r\n\r\n\r\n", Hex("0D 0A 0D 0A 0D 0A")},
        {Hex("00 41"), u"", ""},
        {Hex("0D 0D"), u"\r\n\r\n", Hex("0D 0A 0D 0A")},
        {Hex("41 0D 0A 00 0D 0A"), u"A\r\n", Hex("41 0D 0A")},
    };
    for (const Case& c : cases) {
        const std::u16string text = CommentToText(c.payload);
        EXPECT_EQ(text, c.text) << "payload " << ::testing::PrintToString(c.payload);
        // Saves the text just loaded, so both directions run as one chain.
        EXPECT_EQ(TextToComment(text), c.saved) << "payload " << ::testing::PrintToString(c.payload);
    }
}

TEST_F(CommentTextUtf8, PayloadInAnyEncodingComesBackByteForByte)
{
    // Every line already ends in 0D 0A; otherwise loading would normalise the breaks and the
    // payload could not come back unchanged.
    const std::string payload =
        Hex("63 61 66 E9 0D 0A"       // Latin-1
            "E2 82 0D 0A"             // cut short
            "C0 AF E0 80 AF 0D 0A"    // overlong
            "ED A0 80 0D 0A"          // encoded surrogate
            "EF BB BF C3 A9 0D 0A");  // byte-order mark, then UTF-8
    const std::u16string text = CommentToText(payload);
    // An undecodable byte becomes the lone surrogate 0xDC00 plus its value: E9 gives 0xDCE9.
    EXPECT_EQ(text.substr(0, 6), std::u16string({u'c', u'a', u'f', 0xDCE9, u'\r', u'\n'}));
    EXPECT_EQ(TextToComment(text), payload);
}

TEST_F(CommentTextUtf8, NoCharacterIsReadAcrossALineBreak)
{
    // C3 and A9 form "é" only when they stand together.
    EXPECT_EQ(CommentToText(Hex("C3 0A A9")), std::u16string({0xDCC3, u'\r', u'\n', 0xDCA9, u'\r', u'\n'}));
}

TEST(CommentTextSingleByte, LinesDecodeAndEncodeInTheGivenSet)
{
    const CodePage latin9("ISO-8859-15");
    const std::u16string text = CommentToText(Hex("63 61 66 E9 0A A4"), latin9);
    EXPECT_EQ(text, u"caf\u00E9\r\n\u20AC\r\n");
    // U+4E2D is not in the set and becomes 3F, "?". No 0D 0A follows it: loading completes the
    // last line, saving does not.
    EXPECT_EQ(TextToComment(text + u"\u4E2D", latin9), Hex("63 61 66 E9 0D 0A A4 0D 0A 3F"));
}

TEST(CommentTextSingleByte, FollowsTheLocale)
{
    ScopedLocale locale("en_US.ISO-8859-1");
    if (!locale.active())
        GTEST_SKIP() << "locale en_US.ISO-8859-1 is not installed (locale-gen)";
    EXPECT_EQ(CommentToText(Hex("E9 0D 0A")), u"\u00E9\r\n");
    EXPECT_EQ(TextToComment(u"\u00E9\u0101"), Hex("E9 61"));  // ā transliterates to a
}

}  // namespace
}  // namespace notaline
