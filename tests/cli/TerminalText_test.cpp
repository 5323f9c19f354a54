#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace notaline::cli {
namespace {

TEST(EscapeForTerminal, ShowsControlCharactersAndPassesTheRest)
{
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain text, caf\xc3\xa9 \\n stays", "plain text, caf\xc3\xa9 \\n stays"},
        {"line\r\nbreaks\rand\ttabs\n", "line\r\nbreaks\rand\ttabs\n"},
        {"\x1b]0;title\x07red\x1b[31m", "\\x1b]0;title\\x07red\\x1b[31m"},
        {std::string("nul\0bell\x08\x7f", 10), "nul\\x00bell\\x08\\x7f"},
        {"csi \xc2\x9b"
         "31m, nbsp \xc2\xa0",
         "csi \\xc2\\x9b31m, nbsp \xc2\xa0"},
        {"not utf-8 \xff\x9b, cut \xc2", "not utf-8 \xff\x9b, cut \xc2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeForTerminal(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace notaline::cli
