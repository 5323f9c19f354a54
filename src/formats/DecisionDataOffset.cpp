// SPDX-License-Identifier: MIT
#include "formats/DecisionDataOffset.h"

#include "formats/TiffReader.h"

namespace notaline {
namespace {

constexpr std::uint16_t MakeTag = 0x010F;
constexpr std::uint16_t MakerNoteTag = 0x927C;
constexpr std::uint16_t DecisionDataOffsetTag = 0x0083;

// The entry for `tag` in the directory at `offset`, where every entry the
// directory counts lies inside: a damaged EXIF is never patched on a guess.
std::optional<TiffEntry> FindEntry(std::string_view tiff, std::uint32_t offset, std::uint16_t tag,
                                   const TiffByteOrder& order)
{
    const std::optional<TiffIfd> ifd = ReadTiffIfd(tiff, offset, order);
    if (!ifd || ifd->Entries.size() != ifd->Count)
        return std::nullopt;
    const TiffEntry* entry = ifd->Find(tag);
    return entry ? std::optional(*entry) : std::nullopt;
}

bool MadeByCanon(std::string_view tiff, std::uint32_t ifd0, const TiffByteOrder& order)
{
    const auto make = FindEntry(tiff, ifd0, MakeTag, order);
    if (!make || make->Type != TiffAsciiType || make->Count < 5)
        return false;
    return make->ValueOffset <= tiff.size() && tiff.substr(make->ValueOffset, 5) == "Canon";
}

}  // namespace

std::optional<DecisionDataOffset> FindDecisionDataOffset(std::string_view tiff, std::uint64_t tiffPosition)
{
    const std::optional<TiffByteOrder> order = TiffByteOrderOf(tiff);
    const std::optional<std::uint32_t> ifd0 = order ? order->Read(tiff, 4, 4) : std::nullopt;
    if (!ifd0 || !MadeByCanon(tiff, *ifd0, *order))
        return std::nullopt;
    const auto exifIfd = FindEntry(tiff, *ifd0, ExifIfdTag, *order);
    if (!exifIfd)
        return std::nullopt;
    const auto makerNote = FindEntry(tiff, exifIfd->ValueOffset, MakerNoteTag, *order);
    if (!makerNote || makerNote->Type != TiffUndefinedType || makerNote->Count <= 4 || !TiffValue(tiff, *makerNote))
        return std::nullopt;
    // Canon's MakerNote is a bare directory whose offsets count from the TIFF
    // header, like the standard ones.
    const auto offset = FindEntry(tiff, makerNote->ValueOffset, DecisionDataOffsetTag, *order);
    if (!offset || offset->Type != TiffLongType || offset->Count != 1)
        return std::nullopt;
    return DecisionDataOffset{tiffPosition + offset->At + 8, offset->ValueOffset, order->BigEndian()};
}

std::string EncodeDecisionDataOffset(const DecisionDataOffset& offset, std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<char>(value >> (8 * (3 - i)) & 0xFF);
        bytes[offset.BigEndian ? i : 3 - i] = byte;
    }
    return bytes;
}

}  // namespace notaline
