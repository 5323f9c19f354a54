// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The XMP packet with `text` (UTF-8) as its x-default
// dc:description, changed where the description lies and nowhere else, so
// that every other property keeps its bytes: the x-default item rewritten,
// or added first to the alternatives, or a new rdf:Description holding the
// property before the end of rdf:RDF; a packet made for a photo without one.
// An empty text takes the item out, and the property where it was its only
// item. A packet in UTF-16 or UTF-32 is edited, and given back, as UTF-8:
// the same XML, which every reader takes. The packet as it was where it
// holds the text already. None where the packet holds its description in a
// form this edit does not change (captions/XmpCaptionField.h), or the text
// has a character XML forbids: the description module rebuilds those; none
// too where there is neither a packet nor a text, and nothing to write. A
// CaptionError (DamagedXmp) for a packet that is not well-formed.
std::optional<std::string> XmpPacketEditedInPlace(const std::optional<std::string>& packet, std::string_view text);

}  // namespace notaline
