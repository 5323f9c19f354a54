// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionSegments.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The caption segments with `text` (UTF-8) as the photo's description, as the
// Metadata Working Group's guidelines ask: EXIF ImageDescription and XMP
// dc:description always, each segment made when the photo has none; IPTC
// Caption-Abstract only where the photo has IPTC already, with its digest
// updated. An empty text removes those fields, and a segment left with
// nothing in it. Every other tag stays; a segment whose field already holds
// the text comes back as it was. Raises a CaptionError, before anything is
// built, for a segment that is damaged, an EXIF that cannot be changed
// without altering another tag, or a segment that would grow too long.
CaptionSegments WithDescription(const CaptionSegments& segments, std::string_view text);

// The parts, one segment each; their arguments and results are payloads as
// in CaptionSegments.
std::optional<std::string> ExifWithDescription(const std::optional<std::string>& payload, std::string_view text);
std::optional<std::string> XmpWithDescription(const std::optional<std::string>& payload, std::string_view text);
std::optional<std::string> PhotoshopWithDescription(const std::optional<std::string>& payload, std::string_view text);

// Raises a CaptionError (SegmentTooLong) for a payload a segment cannot hold.
void RequireSegmentFits(const std::string& payload);

}  // namespace notaline
