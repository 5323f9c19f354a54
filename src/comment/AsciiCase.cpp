// SPDX-License-Identifier: MIT
#include "comment/AsciiCase.h"

#include <algorithm>

namespace notaline {

namespace {

// Compares bytes with A to Z folded to lower case; others, such as UTF-8 letters, must match
// exactly.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameInAnyCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EndsWithInAnyCase(std::string_view text, std::string_view ending)
{
    // The size test comes first, as the unsigned subtraction would wrap for a shorter text.
    return text.size() >= ending.size() && SameInAnyCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace notaline
