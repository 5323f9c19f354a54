// SPDX-License-Identifier: MIT
#include "core/MessageLanguages.h"

#include <string_view>

namespace notaline {
namespace {

// Builds the list of message languages from environment variables: the first non-empty locale
// variable decides whether any translation is wanted, then LANGUAGE or that locale is split at its
// colons. The names stay views into the strings the reader returns until each is copied into the
// result.
std::string_view Variable(const EnvironmentReader& environment, const char* name)
{
    const char* value = environment(name);
    return value ? std::string_view(value) : std::string_view();
}

// "de_DE.UTF-8@euro" -> "de_DE".
std::string_view WithoutCharacterSet(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of(".@"));
}

bool IsEnglish(std::string_view language)
{
    return language == "C" || language == "POSIX" || language == "en" || language.starts_with("en_");
}

}  // namespace

std::vector<std::string> MessageLanguages(const EnvironmentReader& environment)
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(environment, name);
        if (!locale.empty())
            break;
    }
    locale = WithoutCharacterSet(locale);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return {};

    std::string_view wanted = Variable(environment, "LANGUAGE");
    // A LANGUAGE that is empty or holds only colons names nothing, so the locale takes its place.
    if (wanted.find_first_not_of(':') == std::string_view::npos)
        wanted = locale;

    std::vector<std::string> languages;
    while (!wanted.empty()) {
        const std::size_t end = wanted.find(':');
        const std::string_view language = WithoutCharacterSet(wanted.substr(0, end));
        // Ends the list instead of skipping the entry: "de:en:fr" gives just "de".
        if (IsEnglish(language))
            break;
        if (!language.empty())
            languages.emplace_back(language);
        wanted = end == std::string_view::npos ? std::string_view() : wanted.substr(end + 1);
    }
    return languages;
}

}  // namespace notaline
