// SPDX-License-Identifier: MIT
#include "core/ExifThumbnail.h"

#include "core/ExifOrientation.h"
#include "formats/JpegContainer.h"
#include "formats/JpegSegments.h"
#include "formats/TiffReader.h"

#include <cstdint>
#include <string_view>

namespace notaline {
namespace {

constexpr std::uint16_t ThumbnailOffsetTag = 0x0201;  // JPEGInterchangeFormat
constexpr std::uint16_t ThumbnailLengthTag = 0x0202;  // JPEGInterchangeFormatLength

// The directory after IFD0; none when there is none, it cannot be read, or
// it lies at or before IFD0, which would loop.
std::optional<TiffIfd> SecondDirectory(std::string_view tiff, const TiffByteOrder& order)
{
    const std::optional<TiffIfd> first = ReadIfd0(tiff, order);
    if (!first || !first->Next || *first->Next <= first->Offset)
        return std::nullopt;
    return ReadTiffIfd(tiff, *first->Next, order);
}

// The value of a tag of one LONG (or SHORT) in the directory.
std::optional<std::uint32_t> NumberIn(const TiffIfd& ifd, std::uint16_t wanted, const TiffByteOrder& order)
{
    const TiffEntry* entry = ifd.Find(wanted);
    if (!entry || entry->Count != 1)
        return std::nullopt;
    if (entry->Type == TiffLongType)
        return entry->ValueOffset;
    if (entry->Type == TiffShortType)
        return order.Read(entry->Bytes, 8, 2);
    return std::nullopt;
}

}  // namespace

std::optional<ByteRun> ExifThumbnail(const unsigned char* app1, std::size_t size)
{
    if (!HoldsExif(app1, size))
        return std::nullopt;
    const std::string_view tiff =
        std::string_view(reinterpret_cast<const char*>(app1), size).substr(ExifIdentifier.size());
    const std::optional<TiffByteOrder> order = TiffByteOrderOf(tiff);
    const std::optional<TiffIfd> second = order ? SecondDirectory(tiff, *order) : std::nullopt;
    if (!second)
        return std::nullopt;
    const std::optional<std::uint32_t> offset = NumberIn(*second, ThumbnailOffsetTag, *order);
    const std::optional<std::uint32_t> length = NumberIn(*second, ThumbnailLengthTag, *order);
    if (!offset || !length || *length < 4 || *offset > tiff.size() || tiff.size() - *offset < *length)
        return std::nullopt;
    if (!tiff.substr(*offset).starts_with(StartOfImage))
        return std::nullopt;
    return ByteRun{ExifIdentifier.size() + *offset, *length};
}

}  // namespace notaline
