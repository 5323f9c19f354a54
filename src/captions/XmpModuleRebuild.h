// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The XMP packet with `text` as its description, rebuilt whole by the
// description module (captions/DescriptionModule.h), which is loaded on the
// first call: for a packet whose description is in a form the edit in place
// does not change. Raises a CaptionError where the module finds the packet
// damaged, and an Error of the kind ModuleNotLoaded
// where the module cannot be loaded.
std::optional<std::string> XmpRebuiltByModule(const std::optional<std::string>& packet, std::string_view text);

}  // namespace notaline
