// SPDX-License-Identifier: MIT
#include "core/NaturalOrder.h"

#include <cstddef>

namespace notaline {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

unsigned char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The run of digits starting at `at`, without its leading zeros; `at` moves
// past the whole run.
std::string_view NumberAt(std::string_view name, std::size_t& at)
{
    while (at < name.size() && name[at] == '0' && at + 1 < name.size() && IsDigit(name[at + 1]))
        ++at;
    const std::size_t start = at;
    while (at < name.size() && IsDigit(name[at]))
        ++at;
    return name.substr(start, at - start);
}

// Negative, zero or positive as `left` comes before, with or after `right`
// by the natural rules alone.
int CompareNaturally(std::string_view left, std::string_view right)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        if (IsDigit(left[l]) && IsDigit(right[r])) {
            const std::string_view a = NumberAt(left, l);
            const std::string_view b = NumberAt(right, r);
            // Without leading zeros, the longer number is the larger.
            if (a.size() != b.size())
                return a.size() < b.size() ? -1 : 1;
            if (const int order = a.compare(b); order != 0)
                return order;
            continue;
        }
        const unsigned char a = Folded(left[l++]);
        const unsigned char b = Folded(right[r++]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return (l < left.size()) - (r < right.size());
}

}  // namespace

bool NaturallyBefore(std::string_view left, std::string_view right)
{
    const int order = CompareNaturally(left, right);
    return order != 0 ? order < 0 : left < right;
}

}  // namespace notaline
