// SPDX-License-Identifier: MIT
#include "captions/CaptionSegments.h"

#include "captions/CaptionError.h"
#include "formats/JpegSegments.h"

namespace notaline {

// Sorts header segments into caption kinds and refuses payloads too long for a JPEG segment. EXIF
// and XMP share the APP1 marker, so the identifier has to tell them apart.
CaptionSegmentKind CaptionSegmentKindOf(int marker, std::string_view payload)
{
    if (marker == App1Marker && payload.starts_with(ExifIdentifier))
        return CaptionSegmentKind::Exif;
    if (marker == App1Marker && payload.starts_with(XmpIdentifier))
        return CaptionSegmentKind::Xmp;
    if (marker == App13Marker && payload.starts_with(PhotoshopIdentifier))
        return CaptionSegmentKind::Photoshop;
    return CaptionSegmentKind::None;
}

void RequireSegmentFits(const std::string& payload)
{
    // A payload of exactly MaxSegmentPayload bytes still fits.
    if (payload.size() > MaxSegmentPayload)
        throw CaptionError(CaptionFault::SegmentTooLong);
}

}  // namespace notaline
