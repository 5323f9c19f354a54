// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionSegments.h"

#include <string_view>

namespace notaline {

// The caption segments with `text` (UTF-8) as the photo's description, as
// the Metadata Working Group's guidelines ask: EXIF ImageDescription and XMP
// dc:description always, IPTC Caption-Abstract where the photo has IPTC.
// The description module does the work; it is loaded on the first call.
// Raises a CaptionError where the description cannot be written, and an
// Error of the kind ModuleNotLoaded where the module cannot be loaded.
CaptionSegments SegmentsWithDescription(const CaptionSegments& segments, std::string_view text);

}  // namespace notaline
