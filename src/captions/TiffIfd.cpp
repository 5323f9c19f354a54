// SPDX-License-Identifier: MIT
#include "captions/TiffIfd.h"

#include "captions/CaptionError.h"

namespace notaline {
namespace {

// Decodes the directories of a TIFF structure held in memory, checking each offset it follows
// against the structure's size. TiffByteOrderOf settles the byte order from the header, and
// ReadIfd0 uses it to follow the pointer at offset 4 into ReadTiffIfd. The entries keep their raw
// bytes beside the decoded size and offset, and TiffValue needs the same structure they were read
// from.
[[noreturn]] void Damaged()
{
    throw CaptionError(CaptionFault::DamagedExif);
}

// The size of one value of a TIFF field type; 0 for a type unknown.
std::size_t TypeSize(std::uint32_t type)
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

}  // namespace

std::uint32_t TiffByteOrder::Read(std::string_view bytes, std::size_t at, std::size_t count) const
{
    // Compared by subtraction, as a huge `at` plus `count` could wrap round and pass.
    if (at > bytes.size() || count > bytes.size() - at)
        Damaged();
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The most significant byte goes in first: little-endian 34 12 is read from the back and
        // gives 0x1234.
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

TiffByteOrder TiffByteOrderOf(std::string_view tiff)
{
    if (tiff.size() < 8 || !(tiff.starts_with("II*\0") || tiff.starts_with(std::string_view("MM\0*", 4))))
        Damaged();
    return TiffByteOrder(tiff[0] == 'M');
}

std::size_t TiffIfd::End() const
{
    // Three entries at offset 8 end at 8 + 2 + 36 + 4 = 50.
    return Offset + 2 + Entries.size() * TiffEntrySize + 4;
}

TiffIfd ReadTiffIfd(std::string_view tiff, std::uint32_t offset, const TiffByteOrder& order)
{
    TiffIfd ifd;
    ifd.Offset = offset;
    const std::uint32_t count = order.Read(tiff, offset, 2);
    // The whole directory must lie inside, its next-IFD pointer included.
    order.Read(tiff, std::size_t{offset} + 2 + count * TiffEntrySize, 4);
    ifd.Entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = std::size_t{offset} + 2 + i * TiffEntrySize;
        TiffEntry entry;
        entry.Tag = static_cast<std::uint16_t>(order.Read(tiff, at, 2));
        entry.Bytes = std::string(tiff.substr(at, TiffEntrySize));
        // Widened before multiplying: 0x20000000 values of 8 bytes make 2^32, which 32 bits would
        // turn into 0. An unknown type gives size 0, so TiffValue returns an empty view for it.
        entry.ValueSize = std::uint64_t{TypeSize(order.Read(tiff, at + 2, 2))} * order.Read(tiff, at + 4, 4);
        entry.ValueOffset = order.Read(tiff, at + 8, 4);
        ifd.Entries.push_back(std::move(entry));
    }
    ifd.Next = order.Read(tiff, std::size_t{offset} + 2 + count * TiffEntrySize, 4);
    return ifd;
}

TiffIfd ReadIfd0(std::string_view tiff, const TiffByteOrder& order)
{
    return ReadTiffIfd(tiff, order.Read(tiff, 4, 4), order);
}

std::string_view TiffValue(std::string_view tiff, const TiffEntry& entry)
{
    // Tag, type and count fill bytes 0 to 7. This view points into the entry, not the structure,
    // so it is valid only while the entry lives.
    if (entry.ValueSize <= 4)
        return std::string_view(entry.Bytes).substr(8, entry.ValueSize);
    if (entry.ValueOffset > tiff.size() || entry.ValueSize > tiff.size() - entry.ValueOffset)
        Damaged();
    return tiff.substr(entry.ValueOffset, entry.ValueSize);
}

}  // namespace notaline
