// SPDX-License-Identifier: MIT
#include "captions/ExifDescriptionEdit.h"

#include "captions/CaptionError.h"
#include "captions/CaptionSegments.h"
#include "captions/Captions.h"
#include "captions/ExifCaptionFields.h"
#include "captions/TiffDescription.h"
#include "captions/TiffIfd.h"

#include <algorithm>

namespace notaline {
namespace {

constexpr std::uint16_t ImageDescriptionTag = 0x010E;

// A structure with an empty IFD0, for a photo without EXIF: the header, IFD0
// at 8, no entries and no next IFD.
constexpr std::string_view EmptyTiff{"MM\0\x2A\0\0\0\x08\0\0\0\0\0\0", 14};

TiffIfd Ifd0(std::string_view tiff)
{
    return ReadIfd0(tiff, TiffByteOrderOf(tiff));
}

std::vector<std::string> EntriesBesideDescription(const TiffIfd& ifd)
{
    std::vector<std::string> entries;
    for (const TiffEntry& entry : ifd.Entries) {
        if (entry.Tag != ImageDescriptionTag)
            entries.push_back(entry.Bytes);
    }
    return entries;
}

// Whether the rewrite left IFD0's other entries and its link as they were,
// and a reader finds the text as the description and every other caption
// field as it found it `before` (a structure whose data overlaps the
// header's pointer to IFD0 would read otherwise).
bool OnlyDescriptionChanged(std::string_view tiff, const PhotoCaptions& before, std::string_view changed,
                            std::optional<std::string_view> text)
{
    try {
        const TiffIfd old = Ifd0(tiff);
        const TiffIfd now = Ifd0(changed);
        PhotoCaptions after;
        ReadExifCaptionFields(changed, after);
        return EntriesBesideDescription(now) == EntriesBesideDescription(old) && now.Next == old.Next
               && after.ImageDescription == text && after.XPTitle == before.XPTitle
               && after.XPComment == before.XPComment && after.UserComment == before.UserComment;
    } catch (const CaptionError&) {
        return false;
    }
}

}  // namespace

std::size_t ExifPayloadKept(std::string_view before, std::string_view after)
{
    const std::string_view tiff = after.substr(ExifIdentifier.size());
    return ExifIdentifier.size() + std::min<std::size_t>(before.size() - ExifIdentifier.size(), Ifd0(tiff).Offset);
}

std::optional<std::string> ExifWithDescription(const std::optional<std::string>& payload, std::string_view text)
{
    if (!payload && text.empty())
        return payload;
    const std::string_view tiff = payload ? std::string_view(*payload).substr(ExifIdentifier.size()) : EmptyTiff;
    PhotoCaptions current;
    ReadExifCaptionFields(tiff, current);
    if (text.empty() ? !current.ImageDescription : current.ImageDescription == text)
        return payload;

    const std::optional<std::string_view> wanted = text.empty() ? std::nullopt : std::optional(text);
    const std::optional<std::string> changed = WithImageDescription(tiff, wanted);
    if (!changed)
        return std::nullopt;
    if (!OnlyDescriptionChanged(tiff, current, *changed, wanted))
        throw CaptionError(CaptionFault::ExifNotRewritable);
    std::string rebuilt = std::string(ExifIdentifier) + *changed;
    RequireSegmentFits(rebuilt);
    return rebuilt;
}

}  // namespace notaline
