// SPDX-License-Identifier: MIT
#include "captions/DescriptionWriter.h"

#include "captions/ExifDescriptionEdit.h"
#include "captions/IptcDescriptionEdit.h"
#include "captions/XmpDescriptionEdit.h"
#include "captions/XmpModuleRebuild.h"

namespace notaline {
namespace {

std::optional<std::string> XmpWithDescription(const std::optional<std::string>& payload, std::string_view text)
{
    if (!payload && text.empty())
        return payload;
    if (std::optional<std::string> edited = XmpPayloadEditedInPlace(payload, text))
        return edited;
    return XmpRebuiltByModule(payload, text);
}

// The text up to a NUL byte, which no description field can hold.
std::string_view WithoutNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

}  // namespace

CaptionSegments SegmentsWithDescription(const CaptionSegments& segments, std::string_view text)
{
    text = WithoutNul(text);
    return {ExifWithDescription(segments.Exif, text), XmpWithDescription(segments.Xmp, text),
            PhotoshopWithDescription(segments.Photoshop, text)};
}

}  // namespace notaline
