// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The Photoshop resources with `text` (UTF-8) as the IPTC
// Caption-Abstract, written only where the photo has IPTC already, and the
// IPTC digest set to match. Text over IPTC's 2000-byte limit is cut there, on
// a character's boundary: readers then take it whole from the XMP, which the
// same save writes. Where the text is not ASCII the character set is
// declared UTF-8. The caption takes the place of the old one, or the place
// its dataset number gives it; every other dataset and resource keeps its
// bytes. An empty text takes the caption out. A CaptionError (DamagedIptc)
// for resources or datasets that cannot be followed.
std::optional<std::string> PhotoshopWithDescription(const std::optional<std::string>& resources, std::string_view text);

}  // namespace notaline
