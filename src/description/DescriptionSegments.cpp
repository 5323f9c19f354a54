// SPDX-License-Identifier: MIT
#include "description/DescriptionSegments.h"

#include "captions/CaptionError.h"
#include "description/ExivLibrary.h"

namespace notaline {
namespace {

// The largest payload a segment's length field can describe.
constexpr std::size_t MaxSegmentPayload = 65533;

// The text up to a NUL byte, which no description field can hold.
std::string_view WithoutNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

}  // namespace

void RequireSegmentFits(const std::string& payload)
{
    if (payload.size() > MaxSegmentPayload)
        throw CaptionError(CaptionFault::SegmentTooLong);
}

CaptionSegments WithDescription(const CaptionSegments& segments, std::string_view text)
{
    PrepareExivLibrary();
    text = WithoutNul(text);
    return {ExifWithDescription(segments.Exif, text), XmpWithDescription(segments.Xmp, text),
            PhotoshopWithDescription(segments.Photoshop, text)};
}

}  // namespace notaline
