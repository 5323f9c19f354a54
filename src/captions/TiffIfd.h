// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// The pieces of a TIFF structure, as the EXIF segment holds it after its
// identifier, that both the description's reader and its rewrite walk. Every
// read is checked against the structure's end; one past it is a CaptionError
// (DamagedExif).

// Reads and writes numbers in the structure's own byte order.
class TiffByteOrder {
public:
    explicit TiffByteOrder(bool bigEndian) : bigEndian_(bigEndian) {}
    bool BigEndian() const { return bigEndian_; }

    std::uint32_t Read(std::string_view bytes, std::size_t at, std::size_t count) const;
    void Append(std::string& out, std::uint32_t value, std::size_t count) const;

private:
    bool bigEndian_;
};

// The byte order its header announces; a CaptionError (DamagedExif) for a
// structure that is no TIFF.
TiffByteOrder TiffByteOrderOf(std::string_view tiff);

struct TiffEntry {
    std::uint16_t Tag = 0;
    std::string Bytes;  // all twelve, as they stand
    std::uint32_t ValueOffset = 0;
    std::uint64_t ValueSize = 0;  // bytes of value; those over four lie at ValueOffset
};

struct TiffIfd {
    std::uint32_t Offset = 0;
    std::vector<TiffEntry> Entries;
    std::uint32_t Next = 0;
    std::size_t End() const;
};

inline constexpr std::size_t TiffEntrySize = 12;

TiffIfd ReadTiffIfd(std::string_view tiff, std::uint32_t offset, const TiffByteOrder& order);

// The first directory, where the header points.
TiffIfd ReadIfd0(std::string_view tiff, const TiffByteOrder& order);

// The bytes of the entry's value: within the entry for four or fewer, else
// where it points.
std::string_view TiffValue(std::string_view tiff, const TiffEntry& entry);

}  // namespace notaline
