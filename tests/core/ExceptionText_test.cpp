// SPDX-License-Identifier: MIT
#include "core/ExceptionText.h"

#include <gtest/gtest.h>

namespace notaline {
namespace {

// Holds ExceptionText to its rule: a full stop is added when the last byte is greater than "."
// (0x2E), and any other message, the empty one included, stays as it is.
TEST(ExceptionText, AppendsFullStopOnlyAfterCharactersAboveIt)
{
    // The accented case ends in byte 0xA9, which is negative where char is signed, so the
    // comparison has to be made on unsigned values.
    const std::pair<const char*, const char*> cases[] = {
        {"Stream read error", "Stream read error."},
        {"JPEG error #53", "JPEG error #53."},
        {"Already a sentence.", "Already a sentence."},
        {"Unable to write to /x/notaline.ini", "Unable to write to /x/notaline.ini."},
        {"Stop!", "Stop!"},
        {"(in brackets)", "(in brackets)"},
        {"a, b,", "a, b,"},
        {"dash-", "dash-"},
        {"blank ", "blank "},
        {"slash/", "slash/."},                        // "/" is 0x2F, just above "."
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9."},  // UTF-8 "ete" with accents
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ExceptionText(message), shown) << message;
}

}  // namespace
}  // namespace notaline
