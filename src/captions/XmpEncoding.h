// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// An XMP packet may be written in UTF-16 or UTF-32, either byte order, as
// its first bytes tell: a byte order mark, or the "<" of its first tag with
// NULs beside it. The packet as UTF-8 for such a one; none for a packet in
// UTF-8 already. A unit cut off at the end is padding and is dropped.
std::optional<std::string> WidePacketAsUtf8(std::string_view packet);

}  // namespace notaline
