// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// Standard base64 (RFC 4648: A-Z a-z 0-9 + /) with "=" padding.
std::string EncodeBase64(std::string_view bytes);

// The bytes of standard base64; none when the text is not base64 (a
// character outside the alphabet, or a length or padding that does not fit).
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace notaline
