// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline {

// The text with every hard line break written as CR LF, the form the comment
// conversion expects. A text widget may hand its breaks over as LF, CR, CR LF,
// or as the paragraph (U+2029) and line (U+2028) separators; each counts as
// one break. Every other code unit, lone surrogates included, passes unchanged.
std::u16string WithCrLfBreaks(std::u16string_view text);

}  // namespace notaline
