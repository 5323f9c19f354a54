// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace notaline {

// Comparisons of names and keys where only the ASCII letters' case may
// differ, whatever the locale: name endings, table keys.
bool SameInAnyCase(std::string_view a, std::string_view b);
bool EndsWithInAnyCase(std::string_view text, std::string_view ending);

}  // namespace notaline
