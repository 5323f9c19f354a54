// SPDX-License-Identifier: MIT
#include "cli/TerminalText.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace notaline::cli {
namespace {

TEST(EscapeForTerminal, ShowsControlCharactersAndPassesTheRest)
{
    ::notaline::test::ScopedLocale singleByte("en_US.ISO-8859-1");
    if (!singleByte.active())
        GTEST_SKIP() << singleByte.missing();
    const struct {
        std::string bytes;
        std::string inUtf8;
        std::string inSingleByte;
    } cases[] = {
        {"plain text, caf\xc3\xa9 \\n stays", "plain text, caf\xc3\xa9 \\n stays", "plain text, caf\xc3\xa9 \\n stays"},
        {"line\r\nbreaks\rand\ttabs\n", "line\r\nbreaks\rand\ttabs\n", "line\r\nbreaks\rand\ttabs\n"},
        {"\x1b]0;title\x07red\x1b[31m", "\\x1b]0;title\\x07red\\x1b[31m", "\\x1b]0;title\\x07red\\x1b[31m"},
        {std::string("nul\0bell\x08\x7f", 10), "nul\\x00bell\\x08\\x7f", "nul\\x00bell\\x08\\x7f"},
        // A C1 control in UTF-8 form, and a no-break space.
        {"csi \xc2\x9b"
         "31m, nbsp \xc2\xa0",
         "csi \\xc2\\x9b31m, nbsp \xc2\xa0",
         "csi \xc2\\x9b"
         "31m, nbsp \xc2\xa0"},
        // Raw C1 bytes: the 8-bit control sequence introducer and the rest.
        {"raw \x9b"
         "31m \x80\x85\x9f\xa0",
         "raw \\x9b31m \\x80\\x85\\x9f\xa0", "raw \\x9b31m \\x80\\x85\\x9f\xa0"},
        // Inside a UTF-8 character, 80..9F are no controls to a UTF-8 terminal.
        {"euro \xe2\x82\xac, not utf-8 \xff\x9b, cut \xc2", "euro \xe2\x82\xac, not utf-8 \xff\\x9b, cut \xc2",
         "euro \xe2\\x82\xac, not utf-8 \xff\\x9b, cut \xc2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForTerminal(c.bytes, true), c.inUtf8) << c.bytes;
        EXPECT_EQ(EscapeForTerminal(c.bytes, false), c.inSingleByte) << c.bytes;
    }
}

TEST(EscapeForTerminal, PassesTheLettersThatAWindowsCodePageHasAmongTheC1Bytes)
{
    ::notaline::test::ScopedLocale windows("ru_RU.CP1251");
    if (!windows.active())
        GTEST_SKIP() << "locale ru_RU.CP1251 is not installed (scripts/install-deps.sh makes it)";
    // Љ and љ; 0x98 is no character of 1251, and stays escaped.
    EXPECT_EQ(EscapeForTerminal("\x8a\x9a \x98 \x1b", false), "\x8a\x9a \\x98 \\x1b");
}

}  // namespace
}  // namespace notaline::cli
