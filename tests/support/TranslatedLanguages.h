// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace notaline::test {

// The languages of translations/LINGUAS, one a line, comments left out. The
// test that includes this names the folder in NOTALINE_TRANSLATIONS_DIR.
inline std::vector<std::string> TranslatedLanguages()
{
    std::ifstream list(NOTALINE_TRANSLATIONS_DIR "/LINGUAS");
    std::vector<std::string> languages;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            languages.push_back(line);
    return languages;
}

}  // namespace notaline::test
