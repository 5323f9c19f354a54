// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace notaline {

// The order in which file managers show names: runs of digits compare as
// numbers (a2 before a10) and letter case is ignored (a2 before B3). Letters
// outside ASCII compare by their bytes. Names equal by these rules (a1 and A1,
// a1 and a01) fall back to byte order, so every list has one order.
bool NaturallyBefore(std::string_view left, std::string_view right);

}  // namespace notaline
