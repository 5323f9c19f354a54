// SPDX-License-Identifier: MIT
#include "captions/ExifCaptionFields.h"

#include "captions/ExifStructure.h"
#include "platform/Utf8.h"

namespace notaline {
namespace {

constexpr std::uint16_t XPTitleTag = 0x9C9B;
constexpr std::uint16_t XPCommentTag = 0x9C9C;
constexpr std::uint16_t UserCommentTag = 0x9286;

// The eight bytes that begin a UserComment and name its character set.
constexpr std::size_t CharacterSetSize = 8;
constexpr std::string_view UnicodeCharacterSet{"UNICODE\0", 8};

std::string WithoutTrailing(std::string text, std::string_view characters)
{
    text.erase(text.find_last_not_of(characters) + 1);
    return text;
}

// The 16-bit units of the bytes in the order given; an odd last byte is no
// character.
std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return EncodeUtf8(units);
}

// An ASCII field's text ends at its first NUL, as exiv2 and exiftool read it.
std::string AsciiText(std::string_view value)
{
    return std::string(value.substr(0, value.find('\0')));
}

// Windows writes the XP fields as UTF-16LE, whatever the structure's order.
std::string XpText(std::string_view value)
{
    return WithoutTrailing(FromUtf16(value, false), std::string_view("\0", 1));
}

// A UTF-16 comment takes its byte order from a byte order mark where it has
// one, else from the structure's. ASCII, JIS and an undefined set are the
// bytes as they stand. Cameras pad the comment with blanks or NULs.
std::string UserCommentText(std::string_view value, const TiffByteOrder& order)
{
    // A comment too short for a character set is taken as it stands, as
    // exiftool does.
    std::string_view text = value.size() < CharacterSetSize ? value : value.substr(CharacterSetSize);
    if (value.substr(0, CharacterSetSize) != UnicodeCharacterSet)
        return WithoutTrailing(std::string(text), std::string_view(" \0", 2));
    bool bigEndian = order.BigEndian();
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        bigEndian = text[0] == '\xFE';
        text.remove_prefix(2);
    }
    return WithoutTrailing(FromUtf16(text, bigEndian), std::string_view(" \0", 2));
}

}  // namespace

void ReadExifCaptionFields(std::string_view tiff, PhotoCaptions& captions)
{
    const TiffByteOrder order = ExifByteOrder(tiff);
    const TiffIfd ifd0 = WholeIfd0(tiff, order);
    if (const TiffEntry* entry = ifd0.Find(ImageDescriptionTag))
        captions.ImageDescription = AsciiText(ExifValue(tiff, *entry));
    if (const TiffEntry* entry = ifd0.Find(XPTitleTag))
        captions.XPTitle = XpText(ExifValue(tiff, *entry));
    if (const TiffEntry* entry = ifd0.Find(XPCommentTag))
        captions.XPComment = XpText(ExifValue(tiff, *entry));
    if (!ifd0.Find(ExifIfdTag))
        return;
    const TiffIfd exif = WholeIfd(tiff, ExifIfdOffset(ifd0, order), order);
    if (const TiffEntry* entry = exif.Find(UserCommentTag))
        captions.UserComment = UserCommentText(ExifValue(tiff, *entry), order);
}

}  // namespace notaline
