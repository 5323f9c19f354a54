// SPDX-License-Identifier: MIT
#include "captions/CaptionSegments.h"

#include "captions/CaptionError.h"

namespace notaline {

namespace {
constexpr int App1 = 0xE1;
constexpr int App13 = 0xED;
// The largest payload a segment's length field can describe.
constexpr std::size_t MaxSegmentPayload = 65533;
}  // namespace

CaptionSegmentKind CaptionSegmentKindOf(int marker, std::string_view payload)
{
    if (marker == App1 && payload.starts_with(ExifIdentifier))
        return CaptionSegmentKind::Exif;
    if (marker == App1 && payload.starts_with(XmpIdentifier))
        return CaptionSegmentKind::Xmp;
    if (marker == App13 && payload.starts_with(PhotoshopIdentifier))
        return CaptionSegmentKind::Photoshop;
    return CaptionSegmentKind::None;
}

void RequireSegmentFits(const std::string& payload)
{
    if (payload.size() > MaxSegmentPayload)
        throw CaptionError(CaptionFault::SegmentTooLong);
}

}  // namespace notaline
