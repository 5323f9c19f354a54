// SPDX-License-Identifier: MIT
#pragma once

#include "captions/CaptionSegments.h"

#include <string_view>

namespace notaline {

// The caption segments with `text` (UTF-8) as the photo's description, as
// the Metadata Working Group's guidelines ask: EXIF ImageDescription and XMP
// dc:description always, each segment made where the photo has none; IPTC
// Caption-Abstract only where the photo has IPTC already, with its digest
// updated. An empty text removes those fields. Every other tag stays; a
// segment whose field already holds the text comes back as it was. The
// fields are edited where they lie; an XMP packet whose description is in
// another form is rebuilt by the description module, loaded then. Raises a
// CaptionError, before anything is built, for a segment that is damaged, an
// EXIF that cannot be changed without altering another tag, or a segment
// that would grow too long; an Error of the kind ModuleNotLoaded where the
// module is needed and cannot be loaded.
CaptionSegments SegmentsWithDescription(const CaptionSegments& segments, std::string_view text);

}  // namespace notaline
