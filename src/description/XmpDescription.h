// SPDX-License-Identifier: MIT
#pragma once

// The description module promises one thing: an XMP packet rebuilt with a
// new description by libexiv2's XMP toolkit, for the packets the edit in
// place does not change. It is loaded only then (captions/DescriptionModule.h).

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The XMP packet with `text` (UTF-8) as the x-default entry of
// dc:description, rebuilt whole by libexiv2's XMP toolkit: for the packets
// whose description is in a form the edit in place does not change
// (captions/XmpDescriptionEdit.h), and for text it does not write. An empty
// text removes the entry, and the packet where nothing else was in it.
// Raises a CaptionError (DamagedXmp) for a packet the toolkit cannot parse,
// or a description that is not a set of language alternatives.
std::optional<std::string> XmpRebuiltWithDescription(const std::optional<std::string>& packet, std::string_view text);

}  // namespace notaline
