// SPDX-License-Identifier: MIT
#include "captions/CaptionError.h"
#include "captions/TiffDescription.h"
#include "description/DescriptionSegments.h"

#include <exiv2/exiv2.hpp>

#include <tuple>
#include <vector>

namespace notaline {
namespace {

constexpr const char* ImageDescriptionKey = "Exif.Image.ImageDescription";

// What exiv2 reads of a TIFF structure: every tag by its key, type, count
// and value.
using ExifTags = std::vector<std::tuple<std::string, int, long, std::string>>;

Exiv2::ExifData Decode(std::string_view tiff)
{
    Exiv2::ExifData exif;
    const auto order = Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.data()),
                                                 static_cast<std::uint32_t>(tiff.size()));
    if (order == Exiv2::invalidByteOrder)
        throw CaptionError(CaptionFault::DamagedExif);
    return exif;
}

ExifTags TagsBesideDescription(const Exiv2::ExifData& exif)
{
    ExifTags tags;
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.key() != ImageDescriptionKey)
            tags.emplace_back(datum.key(), datum.typeId(), datum.count(), datum.toString());
    }
    return tags;
}

std::optional<std::string> Description(const Exiv2::ExifData& exif)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(ImageDescriptionKey));
    if (datum == exif.end())
        return std::nullopt;
    std::string text = datum->toString();
    text.erase(text.find_last_not_of('\0') + 1);
    return text;
}

// A TIFF structure that holds the description alone, for a photo without EXIF.
std::string NewTiff(std::string_view text)
{
    Exiv2::ExifData exif;
    exif[ImageDescriptionKey] = std::string(text);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
    return std::string(blob.begin(), blob.end());
}

// The photo's EXIF with the description changed. The new structure must read
// back, in exiv2, with every other tag as it was, MakerNote included; if it
// does not, the photo's EXIF is one this rewrite cannot change safely.
std::string ChangedTiff(std::string_view tiff, const Exiv2::ExifData& before, std::optional<std::string_view> text)
{
    const std::optional<std::string> changed = WithImageDescription(tiff, text);
    if (!changed)
        return {};
    const Exiv2::ExifData after = Decode(*changed);
    if (TagsBesideDescription(after) != TagsBesideDescription(before)
        || Description(after) != (text ? std::optional<std::string>(*text) : std::nullopt))
        throw CaptionError(CaptionFault::ExifNotRewritable);
    return *changed;
}

}  // namespace

std::optional<std::string> ExifWithDescription(const std::optional<std::string>& payload, std::string_view text)
{
    try {
        if (!payload) {
            if (text.empty())
                return payload;
            std::string made = std::string(ExifIdentifier) + NewTiff(text);
            RequireSegmentFits(made);
            return made;
        }
        const std::string_view tiff = std::string_view(*payload).substr(ExifIdentifier.size());
        const Exiv2::ExifData before = Decode(tiff);
        const std::optional<std::string> current = Description(before);
        if (text.empty() ? !current : current == text)
            return payload;
        const std::string changed = ChangedTiff(tiff, before, text.empty() ? std::nullopt : std::optional(text));
        if (changed.empty())
            return std::nullopt;
        std::string rebuilt = std::string(ExifIdentifier) + changed;
        RequireSegmentFits(rebuilt);
        return rebuilt;
    } catch (const Exiv2::AnyError&) {
        throw CaptionError(CaptionFault::DamagedExif);
    }
}

}  // namespace notaline
