// SPDX-License-Identifier: MIT
#include "formats/CommentText.h"

#include "platform/Utf8.h"
#include "support/ScopedLocale.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

using test::Hex;
using test::ScopedLocale;

// In a UTF-8 locale whose legacy code page is 1252.
CommentConversion Utf8Western()
{
    return CommentConversion(CodePage("UTF-8"), 1252);
}

// A comment loaded and then saved without an edit.
TEST(CommentTextUtf8, LoadAndUneditedSave)
{
    struct Case {
        std::string payload;
        std::u16string text;
        std::string saved;
    };
    const std::u16string nul(1, 0xDC00);
    const Case cases[] = {
        {Hex("41 0D 0A 42 0D 0A"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0D 0A 42"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0A 42 0A"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0D 42"), u"A\r\nB\r\n", Hex("41 0D 0A 42 0D 0A")},
        {Hex("41 0A 0D 42"), u"A\r\n\r\nB\r\n", Hex("41 0D 0A 0D 0A 42 0D 0A")},
        {Hex("0D 0A"), u"\r\n", Hex("0D 0A")},
        {"", u"", ""},
        {Hex("0D 0A 0D 0A 0D 0A"), u"\r\n\r\n\r\n", Hex("0D 0A 0D 0A 0D 0A")},
        {Hex("0D 0D"), u"\r\n\r\n", Hex("0D 0A 0D 0A")},
        // NUL bytes at the very end are dropped; any other travels as an escape.
        {Hex("41 00 00"), u"A\r\n", Hex("41 0D 0A")},
        {Hex("00"), u"", ""},
        {Hex("41 00 42"), u"A" + nul + u"B\r\n", Hex("41 00 42 0D 0A")},
        {Hex("00 41 0D 0A 00 0D 0A 00"), nul + u"A\r\n" + nul + u"\r\n", Hex("00 41 0D 0A 00 0D 0A")},
        // U+1F000 ends in the unit of the NUL escape, and is no NUL.
        {Hex("F0 9F 80 80 00"), u"\U0001F000\r\n", Hex("F0 9F 80 80 0D 0A")},
    };
    for (const Case& c : cases) {
        CommentConversion conversion = Utf8Western();
        const std::u16string text = conversion.Load(c.payload);
        EXPECT_EQ(text, c.text) << "payload " << ::testing::PrintToString(c.payload);
        EXPECT_EQ(conversion.Save(text), c.saved) << "payload " << ::testing::PrintToString(c.payload);
    }
}

TEST(CommentTextUtf8, PayloadInAnyEncodingComesBackByteForByte)
{
    // Not UTF-8 as a whole, so read in 1252, whose undefined bytes 81, 8D,
    // 8F, 90 and 9D travel as escapes.
    const std::string payload =
        Hex("63 61 66 E9 0D 0A"             // Latin-1
            "E2 82 0D 0A"                   // UTF-8 cut short
            "81 8D 8F 90 9D 0D 0A"          // undefined in 1252
            "EF BB BF C3 A9 00 C3 0D 0A");  // byte-order mark, then UTF-8, an inner NUL
    CommentConversion conversion = Utf8Western();
    const std::u16string text = conversion.Load(payload);
    EXPECT_EQ(text.substr(0, 6), u"caf\u00E9\r\n");
    EXPECT_EQ(text.substr(10, 7), std::u16string({0xDC81, 0xDC8D, 0xDC8F, 0xDC90, 0xDC9D, u'\r', u'\n'}));
    EXPECT_EQ(conversion.Save(text), payload);
    // The escapes fit any code page: an edit that fits 1252 stays in 1252.
    EXPECT_EQ(conversion.Save(text + u"\u00DF"), payload + Hex("DF"));
}

TEST(CommentTextUtf8, NoCharacterIsReadAcrossALineBreak)
{
    // C3 and A9 form "é" only when they stand together; apart, the payload
    // is no UTF-8 and is read in 1252.
    CommentConversion conversion = Utf8Western();
    EXPECT_EQ(conversion.Load(Hex("C3 0A A9")), u"\u00C3\r\n\u00A9\r\n");
}

// A legacy comment: loaded in a UTF-8 locale of the language, it reads in
// the language's Windows code page and is written back in it while every
// character fits, and in UTF-8 as a whole once one does not.
TEST(CommentTextLegacy, ReadInTheCodePageOfTheLocalesLanguage)
{
    const struct {
        const char* locale;
        std::string bytes;
        std::u16string text;
        std::u16string fits;
        std::string fitsBytes;
        std::u16string lacks;
    } cases[] = {
        {"en_US.UTF-8", Hex("43 61 66 E9 20 80 20 35"), u"Caf\u00E9 \u20AC 5", u"\u00DF", Hex("DF"), u"日"},
        {"ru_RU.UTF-8", Hex("CF F0 E8 E2 E5 F2 2C 20 EC E8 F0"), u"Привет, мир", u"ж", Hex("E6"), u"日"},
        {"pl_PL.UTF-8", Hex("5A 61 BF F3 B3 E6 20 67 EA 9C 6C B9 20 6A 61 9F F1"), u"Zażółć gęślą jaźń", u"ř",
         Hex("F8"), u"日"},
        {"el_GR.UTF-8", Hex("CA E1 EB E7 EC DD F1 E1"), u"Καλημέρα", u"Ω", Hex("D9"), u"日"},
        {"tr_TR.UTF-8", Hex("47 FC 6E 61 79 64 FD 6E 2C 20 DD 73 74 61 6E 62 75 6C"), u"Günaydın, İstanbul", u"ğ",
         Hex("F0"), u"日"},
        // Points stay characters of their own, as they are stored.
        {"he_IL.UTF-8", Hex("F9 C8 D1 EC E5 C9 ED"), u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", u"א", Hex("E0"),
         u"日"},
        {"ar_EG.UTF-8", Hex("E3 D1 CD C8 C7"), u"مرحبا", u"ب", Hex("C8"), u"日"},
        {"et_EE.UTF-8", Hex("54 65 72 65 2C 20 F5 75 6E 20 6A 61 20 F0 6F 6B 6F 6C 61 61 64"), u"Tere, õun ja šokolaad",
         u"ų", Hex("F8"), u"日"},
        {"vi_VN.UTF-8", Hex("54 69 EA EC 6E 67 20 56 69 EA F2 74"), u"Ti\u00EA\u0301ng Vi\u00EA\u0323t", u"đ",
         Hex("F0"), u"日"},
        {"th_TH.UTF-8", Hex("CA C7 D1 CA B4 D5"), u"สวัสดี", u"ก", Hex("A1"), u"日"},
        {"ja_JP.UTF-8", Hex("93 FA 96 7B 8C EA 82 CC 83 52 83 81 83 93 83 67"), u"日本語のコメント", u"あ",
         Hex("82 A0"), u"한"},
        {"zh_CN.UTF-8", Hex("D6 D0 CE C4 D7 A2 CA CD"), u"中文注释", u"汉", Hex("BA BA"), u"한"},
        {"ko_KR.UTF-8", Hex("C7 D1 B1 B9 BE EE 20 BC B3 B8 ED"), u"한국어 설명", u"가", Hex("B0 A1"), u"ก"},
        {"zh_TW.UTF-8", Hex("A4 A4 A4 E5 B5 F9 B8 D1"), u"中文註解", u"漢", Hex("BA 7E"), u"한"},
    };
    const std::string utf8 = "Caf\xC3\xA9 \xE6\x97\xA5\r\n";
    std::string missing;
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        if (!locale.active()) {
            missing += (missing.empty() ? "" : "; ") + locale.missing();
            continue;
        }
        SCOPED_TRACE(c.locale);
        CommentConversion conversion = CommentConversion::ForLocale(0);
        const std::string payload = c.bytes + "\r\n";
        const std::u16string text = conversion.Load(payload);
        EXPECT_EQ(text, c.text + u"\r\n");
        EXPECT_EQ(conversion.Save(text), payload);
        EXPECT_EQ(conversion.Save(text + c.fits), payload + c.fitsBytes);
        EXPECT_EQ(conversion.Save(text + c.lacks), EncodeUtf8(text + c.lacks));

        // Valid UTF-8 stays UTF-8, whatever the language.
        const std::u16string utf8Text = conversion.Load(utf8);
        EXPECT_EQ(utf8Text, u"Café 日\r\n");
        EXPECT_EQ(conversion.Save(utf8Text + c.fits), utf8 + EncodeUtf8(c.fits));
    }
    if (!missing.empty())
        GTEST_SKIP() << missing;
}

TEST(CommentTextLegacy, TheSettingsCodePageOverridesTheLanguageAndANewCommentIsUtf8)
{
    ScopedLocale locale("en_US.UTF-8");
    if (!locale.active())
        GTEST_SKIP() << locale.missing();
    CommentConversion conversion = CommentConversion::ForLocale(1251);
    const std::u16string text = conversion.Load(Hex("EC E8 F0"));
    EXPECT_EQ(text, u"мир\r\n");
    EXPECT_EQ(conversion.Save(text), Hex("EC E8 F0 0D 0A"));
    conversion.Clear();
    EXPECT_EQ(conversion.Save(text), EncodeUtf8(text));
}

TEST(CommentTextLegacy, ReadableOutputFollowsTheSameRuleAndKeepsEveryByte)
{
    CommentConversion conversion = CommentConversion(CodePage("UTF-8"), 1251);
    const std::string utf8 = "\xD0\xBC\xD0\xB8\xD1\x80\n";
    EXPECT_EQ(conversion.Readable(utf8), utf8);
    EXPECT_EQ(conversion.Readable(Hex("EC E8 F0 00 98 0A")), Hex("D0 BC D0 B8 D1 80 00 98 0A"));
    // In a locale of another character set, the bytes are that set's already.
    CommentConversion latin9(CodePage("ISO-8859-15"), 1251);
    EXPECT_EQ(latin9.Readable(Hex("EC E8 F0")), Hex("EC E8 F0"));
}

TEST(CommentTextSingleByte, LinesDecodeAndEncodeInTheLocalesSet)
{
    CommentConversion latin9(CodePage("ISO-8859-15"), 1252);
    const std::u16string text = latin9.Load(Hex("63 61 66 E9 0A A4 00 41"));
    EXPECT_EQ(text,
              u"caf\u00E9\r\n\u20AC\xDC00"
              u"A\r\n");
    EXPECT_EQ(latin9.Save(text + u"\u4E2D"), Hex("63 61 66 E9 0D 0A A4 00 41 0D 0A 3F"));
}

TEST(CommentTextSingleByte, FollowsTheLocale)
{
    ScopedLocale locale("en_US.ISO-8859-1");
    if (!locale.active())
        GTEST_SKIP() << locale.missing();
    CommentConversion conversion = CommentConversion::ForLocale(0);
    EXPECT_EQ(conversion.Load(Hex("E9 0D 0A")), u"\u00E9\r\n");
    EXPECT_EQ(conversion.Save(u"\u00E9\u0101"), Hex("E9 61"));  // ā transliterates to a
}

}  // namespace
}  // namespace notaline
