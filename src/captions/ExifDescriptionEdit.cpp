// SPDX-License-Identifier: MIT
#include "captions/ExifDescriptionEdit.h"

#include "captions/CaptionError.h"
#include "captions/Captions.h"
#include "captions/ExifCaptionFields.h"
#include "captions/ExifStructure.h"
#include "captions/TiffDescription.h"

#include <algorithm>

namespace notaline {
namespace {

// A structure with an empty IFD0, for a photo without EXIF: the header, IFD0
// at 8, no entries and no next IFD.
constexpr std::string_view EmptyTiff{"MM\0\x2A\0\0\0\x08\0\0\0\0\0\0", 14};

TiffIfd Ifd0(std::string_view tiff)
{
    return WholeIfd0(tiff, ExifByteOrder(tiff));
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

std::size_t ExifKeptInPlace(std::string_view before, std::string_view after)
{
    return std::min<std::size_t>(before.size(), Ifd0(after).Offset);
}

std::optional<std::string> ExifWithDescription(const std::optional<std::string>& block, std::string_view text)
{
    if (!block && text.empty())
        return block;
    const std::string_view tiff = block ? std::string_view(*block) : EmptyTiff;
    PhotoCaptions current;
    ReadExifCaptionFields(tiff, current);
    if (text.empty() ? !current.ImageDescription : current.ImageDescription == text)
        return block;

    const std::optional<std::string_view> wanted = text.empty() ? std::nullopt : std::optional(text);
    const std::optional<std::string> changed = WithImageDescription(tiff, wanted);
    if (!changed)
        return std::nullopt;
    if (!OnlyDescriptionChanged(tiff, current, *changed, wanted))
        throw CaptionError(CaptionFault::ExifNotRewritable);
    return changed;
}

}  // namespace notaline
