// SPDX-License-Identifier: MIT
#include "formats/TiffReader.h"

namespace notaline {

// Reads the directories of a TIFF structure held in memory and decodes its entries. The path runs
// from the header's byte order through the first directory to an entry's value, and the same byte
// order object must serve each step. Offsets and counts come from the data, so each is compared
// with the bytes present before use, and a failed comparison gives an empty result instead of an
// exception. An unknown field type has size 0, which later makes its value empty, not absent.
std::size_t TiffTypeSize(std::uint64_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 0;
    }
}

std::optional<std::uint32_t> TiffByteOrder::Read(std::string_view bytes, std::size_t at, std::size_t count) const
{
    if (at > bytes.size() || count > bytes.size() - at)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Starts at the most significant byte: the bytes 01 02 give 0x0102 in big-endian order and
        // 0x0201 in little-endian.
        const std::size_t index = bigEndian_ ? at + i : at + count - 1 - i;
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    }
    return value;
}

void TiffByteOrder::Append(std::string& out, std::uint32_t value, std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t shift = 8 * (bigEndian_ ? count - 1 - i : i);
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

std::optional<TiffByteOrder> TiffByteOrderOf(std::string_view tiff)
{
    if (tiff.size() < 8 || !(tiff.starts_with("II*\0") || tiff.starts_with(std::string_view("MM\0*", 4))))
        return std::nullopt;
    return TiffByteOrder(tiff[0] == 'M');
}

const TiffEntry* TiffIfd::Find(std::uint16_t tag) const
{
    for (const TiffEntry& entry : Entries) {
        if (entry.Tag == tag)
            return &entry;
    }
    return nullptr;
}

std::optional<TiffIfd> ReadTiffIfd(std::string_view tiff, std::uint32_t offset, const TiffByteOrder& order)
{
    const std::optional<std::uint32_t> count = order.Read(tiff, offset, 2);
    if (!count)
        return std::nullopt;
    TiffIfd ifd{offset, *count, {}, std::nullopt};
    const std::size_t first = std::size_t{offset} + 2;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::size_t at = first + i * TiffEntrySize;
        // A directory cut short keeps the entries read so far and leaves Next empty, so Whole() is
        // false. Testing `at` first keeps the subtraction from wrapping.
        if (at > tiff.size() || tiff.size() - at < TiffEntrySize)
            return ifd;
        TiffEntry entry;
        entry.Tag = static_cast<std::uint16_t>(*order.Read(tiff, at, 2));
        entry.Type = static_cast<std::uint16_t>(*order.Read(tiff, at + 2, 2));
        entry.Count = *order.Read(tiff, at + 4, 4);
        entry.Bytes = std::string(tiff.substr(at, TiffEntrySize));
        // Widened to 64 bits before multiplying, as eight bytes times a large 32-bit count would
        // wrap and pass for a small value.
        entry.ValueSize = std::uint64_t{TiffTypeSize(entry.Type)} * entry.Count;
        entry.ValueOffset = *order.Read(tiff, at + 8, 4);
        entry.At = at;
        ifd.Entries.push_back(std::move(entry));
    }
    // With the directory at 8 and two entries, the entries start at 10 and the link lies at 34.
    ifd.Next = order.Read(tiff, first + *count * TiffEntrySize, 4);
    return ifd;
}

std::optional<TiffIfd> ReadIfd0(std::string_view tiff, const TiffByteOrder& order)
{
    const std::optional<std::uint32_t> offset = order.Read(tiff, 4, 4);
    return offset ? ReadTiffIfd(tiff, *offset, order) : std::nullopt;
}

std::optional<std::uint32_t> ExifIfdOffset(const TiffIfd& ifd0, const TiffByteOrder& order)
{
    const TiffEntry* pointer = ifd0.Find(ExifIfdTag);
    return pointer ? order.Read(pointer->Bytes, 8, 4) : std::nullopt;
}

std::optional<std::string_view> TiffValue(std::string_view tiff, const TiffEntry& entry)
{
    // Taken from the raw bytes, since a short value fills the field from its front: a big-endian
    // short of 1 is stored as 00 01 00 00, which ValueOffset holds as 65536. The view points into
    // `entry`, which must outlive it.
    if (entry.ValueSize <= 4)
        return std::string_view(entry.Bytes).substr(8, entry.ValueSize);
    if (entry.ValueOffset > tiff.size() || entry.ValueSize > tiff.size() - entry.ValueOffset)
        return std::nullopt;
    return tiff.substr(entry.ValueOffset, entry.ValueSize);
}

}  // namespace notaline
