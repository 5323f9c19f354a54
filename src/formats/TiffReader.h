// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// The one reader of TIFF structures, as an EXIF block holds one: the byte
// order, directories (IFDs) and their entries, the EXIF IFD. Every read is
// checked against the structure's end, whatever offsets it claims; what does
// not lie inside is absent (none), never read past, and each caller decides
// what an absence means to it.

// Reads and writes numbers in the structure's own byte order.
class TiffByteOrder {
public:
    explicit TiffByteOrder(bool bigEndian) : bigEndian_(bigEndian) {}
    bool BigEndian() const { return bigEndian_; }

    // The number of `count` bytes (at most four) at `at`; none past the end.
    std::optional<std::uint32_t> Read(std::string_view bytes, std::size_t at, std::size_t count) const;
    void Append(std::string& out, std::uint32_t value, std::size_t count) const;

private:
    bool bigEndian_;
};

// The size of one value of a classic TIFF field type; 0 for a type unknown.
std::size_t TiffTypeSize(std::uint64_t type);

// The byte order its header announces ("II" or "MM", then 42); none for a
// structure that is no TIFF.
std::optional<TiffByteOrder> TiffByteOrderOf(std::string_view tiff);

// The field types the program reads.
inline constexpr std::uint16_t TiffAsciiType = 2;
inline constexpr std::uint16_t TiffShortType = 3;
inline constexpr std::uint16_t TiffLongType = 4;
inline constexpr std::uint16_t TiffUndefinedType = 7;

// IFD0's pointer to the EXIF IFD.
inline constexpr std::uint16_t ExifIfdTag = 0x8769;

inline constexpr std::size_t TiffEntrySize = 12;

struct TiffEntry {
    std::uint16_t Tag = 0;
    std::uint16_t Type = 0;
    std::uint32_t Count = 0;
    std::string Bytes;              // all twelve, as they stand
    std::uint32_t ValueOffset = 0;  // the last four as a number: the value itself where it fits, else its offset
    std::uint64_t ValueSize = 0;    // bytes of value; those over four lie at ValueOffset
    std::size_t At = 0;             // where the entry lies in the structure
};

// A directory, as far as it lies inside the structure.
struct TiffIfd {
    std::uint32_t Offset = 0;
    std::uint32_t Count = 0;            // how many entries the directory says it has
    std::vector<TiffEntry> Entries;     // those of them that lie inside, in order
    std::optional<std::uint32_t> Next;  // the link to the next directory; none where it lies past the end

    // Whether every entry and the link lie inside.
    bool Whole() const { return Entries.size() == Count && Next.has_value(); }
    std::size_t End() const { return Offset + 2 + Count * TiffEntrySize + 4; }
    // The entry with the tag among those inside; none where there is none.
    const TiffEntry* Find(std::uint16_t tag) const;
};

// The directory at `offset`; none where not even its count lies inside.
std::optional<TiffIfd> ReadTiffIfd(std::string_view tiff, std::uint32_t offset, const TiffByteOrder& order);

// The first directory, where the header points.
std::optional<TiffIfd> ReadIfd0(std::string_view tiff, const TiffByteOrder& order);

// Where the EXIF IFD lies, by IFD0's pointer to it; none without one.
std::optional<std::uint32_t> ExifIfdOffset(const TiffIfd& ifd0, const TiffByteOrder& order);

// The bytes of the entry's value: within the entry for four or fewer, else
// where it points; none where they do not lie inside.
std::optional<std::string_view> TiffValue(std::string_view tiff, const TiffEntry& entry);

}  // namespace notaline
