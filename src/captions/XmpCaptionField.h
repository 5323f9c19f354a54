// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The dc:description of an XMP packet, as the XMP segment holds it after its
// identifier, the way exiftool reads XMP-dc:Description: the entry of its
// language alternatives for x-default, or with no language at all; the
// property's own text where a writer gave it as a plain value or as an
// attribute of its rdf:Description. Where a packet has it more than once the
// last counts. None when there is no such entry. A CaptionError (DamagedXmp)
// when the packet is not well-formed XML.
std::optional<std::string> ReadXmpDescription(std::string_view packet);

}  // namespace notaline
