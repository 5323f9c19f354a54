// SPDX-License-Identifier: MIT
#include "core/ExifThumbnail.h"

#include <cstdint>

#include "core/ExifBlock.h"
#include "core/ExifOrientation.h"

namespace notaline {
namespace {

constexpr std::uint16_t ThumbnailOffsetTag = 0x0201;  // JPEGInterchangeFormat
constexpr std::uint16_t ThumbnailLengthTag = 0x0202;  // JPEGInterchangeFormatLength

// The offset of the directory after the one at `directory`, read from the
// four bytes after its entries; 0 when there is none or it cannot be read.
std::uint32_t NextDirectory(const ExifBlock& tiff, std::uint32_t directory)
{
    std::uint16_t entries = 0;
    std::uint32_t next = 0;
    if (!tiff.Read16(directory, entries) || !tiff.Read32(std::size_t{directory} + 2 + entries * ExifEntrySize, next))
        return 0;
    // A second directory at or before the first would loop.
    return next > directory ? next : 0;
}

// The value of a tag of one LONG (or SHORT) in the directory at `directory`.
std::optional<std::uint32_t> NumberIn(const ExifBlock& tiff, std::uint32_t directory, std::uint16_t wanted)
{
    std::uint16_t entries = 0;
    if (!tiff.Read16(directory, entries))
        return std::nullopt;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = std::size_t{directory} + 2 + i * ExifEntrySize;
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        if (!tiff.Read16(entry, tag) || !tiff.Read16(entry + 2, type) || !tiff.Read32(entry + 4, count))
            return std::nullopt;
        if (tag != wanted)
            continue;
        if (count != 1)
            return std::nullopt;
        std::uint32_t value = 0;
        std::uint16_t shortValue = 0;
        if (type == ExifLongType && tiff.Read32(entry + 8, value))
            return value;
        if (type == ExifShortType && tiff.Read16(entry + 8, shortValue))
            return shortValue;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ByteRun> ExifThumbnail(const unsigned char* app1, std::size_t size)
{
    if (!HoldsExif(app1, size))
        return std::nullopt;
    const unsigned char* const tiffStart = app1 + ExifSignatureSize;
    ExifBlock tiff(tiffStart, size - ExifSignatureSize);
    std::uint32_t first = 0;
    if (!tiff.ReadHeader() || !tiff.Read32(4, first))
        return std::nullopt;
    const std::uint32_t second = NextDirectory(tiff, first);
    if (second == 0)
        return std::nullopt;
    const std::optional<std::uint32_t> offset = NumberIn(tiff, second, ThumbnailOffsetTag);
    const std::optional<std::uint32_t> length = NumberIn(tiff, second, ThumbnailLengthTag);
    if (!offset || !length || *length < 4 || *offset > tiff.Size() || tiff.Size() - *offset < *length)
        return std::nullopt;
    const unsigned char* const thumbnail = tiffStart + *offset;
    if (thumbnail[0] != 0xFF || thumbnail[1] != 0xD8)
        return std::nullopt;
    return ByteRun{ExifSignatureSize + *offset, *length};
}

}  // namespace notaline
