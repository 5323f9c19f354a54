// SPDX-License-Identifier: MIT
#include "captions/CaptionSegments.h"

namespace notaline {

namespace {
constexpr int App1 = 0xE1;
constexpr int App13 = 0xED;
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

}  // namespace notaline
