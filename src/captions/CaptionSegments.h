// SPDX-License-Identifier: MIT
#pragma once

#include "formats/JpegContainer.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The header segments of a photo that hold its description fields, each as
// the whole payload that follows the segment's length field, identifier
// included; none where the photo has no such segment. They are all a caption
// read needs, and what a description rewrite hands back, so that the picture
// data is never read or touched for a caption.
struct CaptionSegments {
    std::optional<std::string> Exif;
    std::optional<std::string> Xmp;
    std::optional<std::string> Photoshop;

    bool operator==(const CaptionSegments&) const = default;
};

// Which of the caption segments a payload of the marker is, by its identifier.
enum class CaptionSegmentKind { None, Exif, Xmp, Photoshop };
CaptionSegmentKind CaptionSegmentKindOf(int marker, std::string_view payload);

// Raises a CaptionError (SegmentTooLong) for a payload longer than a
// segment's length field can describe.
void RequireSegmentFits(const std::string& payload);

}  // namespace notaline
