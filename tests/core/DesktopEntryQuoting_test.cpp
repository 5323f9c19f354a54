// SPDX-License-Identifier: MIT
#include "core/DesktopEntryQuoting.h"

#include "platform/Error.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace notaline {
namespace {

// Runs fixed tables of input and expected text through EscapeStringValue and QuoteExecProgram. The
// first yields a plain string value with its escapes, the second a program path in double quotes.
// Paths that QuoteExecProgram does not take make it throw, and the last test compares the whole
// message.
TEST(EscapeStringValue, WritesTheEscapesAStringKeyReadsBack)
{
    // Only the blank at the start turns into \s; the inner and trailing ones stay. One backslash
    // becomes two, and two become four.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/notaline", "/usr/bin/notaline"},
        {"a\\b\\\\", "a\\\\b\\\\\\\\"},
        {"line\nbreak\ttab\rreturn", "line\\nbreak\\ttab\\rreturn"},
        {" leading, inner and trailing ", "\\sleading, inner and trailing "},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(EscapeStringValue(value), escaped) << value;
}

TEST(QuoteExecProgram, QuotesWholeAndEscapesWhatAQuotedArgumentReserves)
{
    // In the second path the double quote, dollar sign, backtick and backslash each get a
    // backslash, and % is doubled so that %f is not read as a field code. The blank and the single
    // quote need nothing more than the outer quotes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/notaline", R"("/usr/bin/notaline")"},
        {R"(/a b/"q"$x`id`\%f')", R"("/a b/\"q\"\$x\`id\`\\%%f'")"},
        {"/opt/caf\xC3\xA9/\xF0\x9F\x93\xB7", "\"/opt/caf\xC3\xA9/\xF0\x9F\x93\xB7\""},
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(QuoteExecProgram(path), quoted) << path;
}

TEST(QuoteExecProgram, RefusesWhatNoEntryCanCarrySafely)
{
    // U+0085 is valid UTF-8, so it is turned down as a control character and not for its encoding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/opt/a\nb", "holds a line break or another control character"},
        {"/opt/a\tb", "holds a line break or another control character"},
        {"/opt/a\x7F", "holds a line break or another control character"},
        {"/opt/a\xC2\x85", "holds a line break or another control character"},  // U+0085, next line
        {"/opt/\xFF", "is not valid UTF-8"},
        {"/opt/\xC0\xAF", "is not valid UTF-8"},      // overlong "/"
        {"/opt/\xED\xA0\x80", "is not valid UTF-8"},  // a surrogate
        {"/opt/\xE2\x82", "is not valid UTF-8"},      // cut short
        {"/opt/a=b/notaline", "holds \"=\""},
    };
    for (const auto& [path, reason] : cases) {
        EXPECT_EQ(test::ErrorMessage([&] { QuoteExecProgram(path); }),
                  "Cannot put the program's path \"" + path + "\" into a desktop entry: it " + reason);
    }
}

}  // namespace
}  // namespace notaline
