// SPDX-License-Identifier: MIT
#include "captions/Captions.h"

#include "captions/ExivLibrary.h"
#include "captions/PhotoshopResources.h"
#include "platform/Utf8.h"

#include <exiv2/exiv2.hpp>

namespace notaline {
namespace {

// The IPTC character set that announces UTF-8: ESC % G.
constexpr std::string_view IptcUtf8 = "\x1b%G";
// The length limit of an IPTC caption, which a writer cuts longer text to.
constexpr std::size_t CaptionAbstractLimit = 2000;

std::string WithoutTrailing(std::string text, std::string_view characters)
{
    text.erase(text.find_last_not_of(characters) + 1);
    return text;
}

// A text whose characters are the 16-bit units of the bytes, low byte first.
std::string FromUtf16LittleEndian(const Exiv2::Value& value)
{
    std::vector<Exiv2::byte> bytes(value.size());
    value.copy(bytes.data(), Exiv2::littleEndian);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    return WithoutTrailing(EncodeUtf8(units), std::string_view("\0", 1));
}

std::string FromLatin1(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes)
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return EncodeUtf8(units);
}

std::optional<std::string> ExifField(const Exiv2::ExifData& exif, const char* key)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    if (datum == exif.end())
        return std::nullopt;
    return WithoutTrailing(datum->toString(), std::string_view("\0", 1));
}

std::optional<std::string> XpField(const Exiv2::ExifData& exif, const char* key)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    if (datum == exif.end())
        return std::nullopt;
    return FromUtf16LittleEndian(datum->value());
}

std::optional<std::string> UserComment(const Exiv2::ExifData& exif)
{
    const auto datum = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    if (datum == exif.end())
        return std::nullopt;
    const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum->value());
    const std::string text = comment ? comment->comment() : datum->toString();
    return WithoutTrailing(text, std::string_view(" \0", 2));
}

void ReadExif(std::string_view payload, PhotoCaptions& captions)
{
    const std::string_view tiff = payload.substr(ExifIdentifier.size());
    Exiv2::ExifData exif;
    const auto order = Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.data()),
                                                 static_cast<std::uint32_t>(tiff.size()));
    if (order == Exiv2::invalidByteOrder)
        throw CaptionError(CaptionFault::DamagedExif);
    captions.ImageDescription = ExifField(exif, "Exif.Image.ImageDescription");
    captions.XPTitle = XpField(exif, "Exif.Image.XPTitle");
    captions.XPComment = XpField(exif, "Exif.Image.XPComment");
    captions.UserComment = UserComment(exif);
}

void ReadXmp(std::string_view payload, PhotoCaptions& captions)
{
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, std::string(payload.substr(XmpIdentifier.size()))) != 0)
        throw CaptionError(CaptionFault::DamagedXmp);
    const auto datum = xmp.findKey(Exiv2::XmpKey("Xmp.dc.description"));
    if (datum == xmp.end())
        return;
    const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&datum->value());
    if (!alternatives)
        return;
    const auto entry = alternatives->value_.find("x-default");
    if (entry != alternatives->value_.end())
        captions.XmpDescription = entry->second;
}

void ReadIptc(std::string_view payload, PhotoCaptions& captions)
{
    const auto resources = ReadPhotoshopResources(payload.substr(PhotoshopIdentifier.size()));
    const std::optional<std::string_view> block = FindResource(resources, IptcResource);
    if (!block)
        return;
    captions.HasIptc = true;
    if (const auto digest = FindResource(resources, IptcDigestResource))
        captions.IptcDigestMatches = *digest == Md5Digest(*block);
    Exiv2::IptcData iptc;
    if (Exiv2::IptcParser::decode(iptc, reinterpret_cast<const Exiv2::byte*>(block->data()),
                                  static_cast<std::uint32_t>(block->size()))
        != 0)
        throw CaptionError(CaptionFault::DamagedIptc);
    const auto caption = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    if (caption == iptc.end())
        return;
    const auto characterSet = iptc.findKey(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"));
    const bool utf8 = characterSet != iptc.end() && characterSet->toString() == IptcUtf8;
    const std::string text = caption->toString();
    // Without a character set, IPTC text is Latin-1, as exiftool reads it too.
    captions.CaptionAbstract = utf8 || IsValidUtf8(text) ? text : FromLatin1(text);
}

// Reads one segment's fields; a segment that cannot be parsed is noted as
// damage and leaves the others to be read.
template <typename Read>
void ReadSegment(const std::optional<std::string>& payload, Read read, CaptionFault fault, PhotoCaptions& captions)
{
    if (!payload)
        return;
    try {
        read(*payload, captions);
    } catch (const CaptionError& error) {
        captions.Damage.push_back(error.Fault());
    } catch (const Exiv2::AnyError&) {
        captions.Damage.push_back(fault);
    } catch (const std::exception&) {  // exiv2 lets the standard library's errors through
        captions.Damage.push_back(fault);
    }
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

PhotoCaptions ReadCaptions(const CaptionSegments& segments)
{
    PrepareExivLibrary();
    PhotoCaptions captions;
    ReadSegment(segments.Exif, ReadExif, CaptionFault::DamagedExif, captions);
    ReadSegment(segments.Xmp, ReadXmp, CaptionFault::DamagedXmp, captions);
    ReadSegment(segments.Photoshop, ReadIptc, CaptionFault::DamagedIptc, captions);
    return captions;
}

std::optional<std::string> MwgDescription(const PhotoCaptions& captions)
{
    if (captions.ImageDescription && !IsBlank(*captions.ImageDescription))
        return captions.ImageDescription;
    if (!captions.HasIptc || (captions.XmpDescription && captions.IptcDigestMatches.value_or(true)))
        return captions.XmpDescription;
    const auto& iptc = captions.CaptionAbstract;
    const auto& xmp = captions.XmpDescription;
    if (iptc && xmp && iptc->size() == CaptionAbstractLimit && xmp->size() > CaptionAbstractLimit
        && xmp->starts_with(*iptc))
        return xmp;
    return iptc;
}

}  // namespace notaline
