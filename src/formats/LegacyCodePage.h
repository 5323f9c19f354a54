// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace notaline {

// The Windows ANSI code page that Windows gives a user of the locale of
// that name ("ru_RU.UTF-8" gives 1251, "sr_RS.UTF-8@latin" 1250,
// "zh_TW.UTF-8" 950): the code page in which comments written on Windows by
// a person of that language are most likely stored. 1252 for a language
// the table does not know, the C locale included.
int LegacyCodePageOf(std::string_view localeName);

}  // namespace notaline
