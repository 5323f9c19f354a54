// SPDX-License-Identifier: MIT
#include "core/MessageLanguages.h"

#include "support/FixedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notaline {
namespace {

using test::ReaderOf;
using test::Variables;

// The C library's order for its own messages, which the window follows so
// that its words and the system's reasons agree.
TEST(MessageLanguages, FollowTheCLibrarysOrderOfVariables)
{
    const struct {
        Variables variables;
        std::vector<std::string> languages;
    } cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, {"ru_RU"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, {"ja_JP"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, {"de_DE"}},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS"}},
        // LANGUAGE is a list of preferences, and comes before the locale...
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:pt:de"}}, {"pt_BR", "pt", "de"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::fr::"}}, {"fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ":"}}, {"de_DE"}},
        // ...but not before a C locale, which keeps every text English.
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LC_MESSAGES", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, {}},
        {{{"LANGUAGE", "de"}}, {}},
        // English is the program's own: the list ends where it is wanted.
        {{{"LANG", "en_GB.UTF-8"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:en_US:de"}}, {"fr"}},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en"}}, {}},
    };
    for (const auto& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.variables)
            described += name + "=" + value + " ";
        EXPECT_EQ(MessageLanguages(ReaderOf(c.variables)), c.languages) << described;
    }
}

}  // namespace
}  // namespace notaline
