// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <string_view>

namespace notaline {

// Letter case in ASCII alone, the same in every locale: for the names whose
// meaning the program itself fixes (file name extensions, settings keys,
// character set names), which a locale's own case rules must not change.
constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

constexpr bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && EqualIgnoringAsciiCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace notaline
