// SPDX-License-Identifier: MIT
#include "core/LineBreaks.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

TEST(LineBreaks, EveryKindOfHardBreakBecomesCrLf)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"A\u2029B\u2029", u"A\r\nB\r\n"},  // a text widget's paragraphs
        {u"A\nB", u"A\r\nB"},
        {u"A\r\nB\r\n", u"A\r\nB\r\n"},  // already CR LF: one break each
        {u"A\rB", u"A\r\nB"},
        {u"A\n\rB", u"A\r\n\r\nB"},  // LF then CR: two breaks
        {u"A\u2028B", u"A\r\nB"},
        {u"\u2029\u2029", u"\r\n\r\n"},
        {u"", u""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(WithCrLfBreaks(text), expected);
}

TEST(LineBreaks, OtherCodeUnitsPassUnchangedLoneSurrogatesIncluded)
{
    const std::u16string text = u"\xdcff\t\x00a0\xd83d\xde00x\xd800";
    EXPECT_EQ(WithCrLfBreaks(text), text);
}

}  // namespace
}  // namespace notaline
