// SPDX-License-Identifier: MIT
#include "captions/Captions.h"

#include "captions/ExifCaptionFields.h"
#include "captions/IptcCaptionField.h"
#include "captions/Md5.h"
#include "captions/PhotoshopResources.h"
#include "captions/XmpCaptionField.h"
#include "platform/Utf8.h"

// The caption fields are read by readers of their own rather than by exiv2:
// they walk only the few directories and elements the fields lie in, where
// exiv2 parses every tag and MakerNote and the whole XMP packet, and they
// spare a read the start-up of the library.

namespace notaline {
namespace {

std::string FromLatin1(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes)
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return EncodeUtf8(units);
}

void ReadXmp(std::string_view packet, PhotoCaptions& captions)
{
    captions.XmpDescription = ReadXmpDescription(packet);
}

void ReadIptc(std::string_view photoshop, PhotoCaptions& captions)
{
    const auto resources = ReadPhotoshopResources(photoshop);
    const std::optional<std::string_view> block = FindResource(resources, IptcResource);
    if (!block)
        return;
    captions.HasIptc = true;
    if (const auto digest = FindResource(resources, IptcDigestResource))
        captions.IptcDigestMatches = *digest == Md5Digest(*block);
    const IptcCaption caption = ReadIptcCaption(*block);
    if (!caption.Text)
        return;
    // Without a character set, IPTC text is Latin-1, as exiftool reads it too.
    const std::string& text = *caption.Text;
    captions.CaptionAbstract = caption.Utf8 || IsValidUtf8(text) ? text : FromLatin1(text);
}

// Reads one block's fields; a block that cannot be parsed is noted as
// damage and leaves the others to be read.
void ReadBlock(const std::optional<std::string>& block, void (*read)(std::string_view, PhotoCaptions&),
               PhotoCaptions& captions)
{
    if (!block)
        return;
    try {
        read(*block, captions);
    } catch (const CaptionError& error) {
        captions.Damage.push_back(error.Fault());
    }
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

// The description the guidelines' order finds in EXIF, XMP and IPTC.
std::optional<std::string> MetadataDescription(const PhotoCaptions& captions)
{
    if (captions.ImageDescription && !IsBlank(*captions.ImageDescription))
        return captions.ImageDescription;
    if (!captions.HasIptc || (captions.XmpDescription && captions.IptcDigestMatches.value_or(true)))
        return captions.XmpDescription;
    const auto& iptc = captions.CaptionAbstract;
    const auto& xmp = captions.XmpDescription;
    if (iptc && xmp && iptc->size() == IptcCaptionLimit && xmp->size() > IptcCaptionLimit && xmp->starts_with(*iptc))
        return xmp;
    return iptc;
}

}  // namespace

PhotoCaptions ReadCaptions(const MetadataBlocks& blocks)
{
    PhotoCaptions captions;
    ReadBlock(blocks.Exif, ReadExifCaptionFields, captions);
    ReadBlock(blocks.Xmp, ReadXmp, captions);
    ReadBlock(blocks.Photoshop, ReadIptc, captions);
    captions.FormatDescription = blocks.FormatText;
    return captions;
}

std::optional<std::string> MwgDescription(const PhotoCaptions& captions)
{
    std::optional<std::string> found = MetadataDescription(captions);
    return found ? found : captions.FormatDescription;
}

}  // namespace notaline
