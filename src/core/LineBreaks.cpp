// SPDX-License-Identifier: MIT
#include "core/LineBreaks.h"

namespace notaline {

// Copies the text in a single pass into a new string, swapping breaks as it goes.
std::u16string WithCrLfBreaks(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        switch (unit) {
        case u'\r':
            // Steps over the LF of a pair, so "a\r\nb" gets one break instead of two.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            [[fallthrough]];
        case u'\n':
        case u'\u2028':
        case u'\u2029':
            result += u"\r\n";
            break;
        default:
            result += unit;
        }
    }
    return result;
}

}  // namespace notaline
