// SPDX-License-Identifier: MIT
#include "formats/LegacyCodePage.h"

#include <array>

namespace notaline {

namespace {

constexpr int WesternEuropean = 1252;

struct Language {
    std::string_view language;  // ISO 639 code as glibc's locale names spell it
    std::string_view variant;   // a territory or modifier that decides; empty for any
    int codePage;
};

// The ANSI code page of each language, as the locale table of Microsoft's
// National Language Support reference gives it (LOCALE_IDEFAULTANSICODEPAGE
// of the language's locales). Languages that Windows serves with Unicode
// alone have no entry and get the Western code page. The first row that
// matches counts, so a language's variants come before its general row.
constexpr std::array Languages{
    // Cyrillic
    Language{"ru", "", 1251}, Language{"uk", "", 1251}, Language{"be", "", 1251}, Language{"bg", "", 1251},
    Language{"mk", "", 1251}, Language{"sr", "latin", 1250},  // glibc's sr_RS is Cyrillic, sr_RS@latin Latin
    Language{"sr", "", 1251}, Language{"kk", "", 1251}, Language{"ky", "", 1251}, Language{"tt", "", 1251},
    Language{"mn", "", 1251}, Language{"tg", "", 1251}, Language{"ba", "", 1251}, Language{"uz", "cyrillic", 1251},
    Language{"uz", "", 1254}, Language{"az", "cyrillic", 1251}, Language{"az", "", 1254},
    // Central European
    Language{"pl", "", 1250}, Language{"cs", "", 1250}, Language{"sk", "", 1250}, Language{"hu", "", 1250},
    Language{"sl", "", 1250}, Language{"hr", "", 1250}, Language{"bs", "", 1250}, Language{"ro", "", 1250},
    Language{"sq", "", 1250}, Language{"tk", "", 1250},
    // Greek, Turkish, Hebrew, Arabic script, Baltic, Vietnamese, Thai
    Language{"el", "", 1253}, Language{"tr", "", 1254}, Language{"he", "", 1255}, Language{"ar", "", 1256},
    Language{"fa", "", 1256}, Language{"ur", "", 1256}, Language{"ug", "", 1256}, Language{"et", "", 1257},
    Language{"lv", "", 1257}, Language{"lt", "", 1257}, Language{"vi", "", 1258}, Language{"th", "", 874},
    // East Asian
    Language{"ja", "", 932}, Language{"ko", "", 949}, Language{"zh", "TW", 950}, Language{"zh", "HK", 950},
    Language{"zh", "MO", 950}, Language{"zh", "", 936},  // zh_CN, zh_SG
};

}  // namespace

int LegacyCodePageOf(std::string_view localeName)
{
    // language[_territory][.codeset][@modifier]
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    std::string_view territory;
    if (const auto underscore = localeName.find('_'); underscore != std::string_view::npos) {
        territory = localeName.substr(underscore + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    std::string_view modifier;
    if (const auto at = localeName.find('@'); at != std::string_view::npos)
        modifier = localeName.substr(at + 1);

    for (const Language& row : Languages) {
        if (row.language == language && (row.variant.empty() || row.variant == territory || row.variant == modifier))
            return row.codePage;
    }
    return WesternEuropean;
}

}  // namespace notaline
