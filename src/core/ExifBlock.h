// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace notaline {

// The TIFF structure inside an APP1 segment holding EXIF (what follows
// "Exif\0\0"), read in its own byte order. Every read is checked against the
// block's end, so whatever offsets the file claims, nothing outside it is
// touched.
class ExifBlock {
public:
    ExifBlock(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // Reads the byte order from the TIFF header and checks its magic 42.
    bool ReadHeader()
    {
        if (size_ < 8)
            return false;
        if (data_[0] == 'M' && data_[1] == 'M')
            bigEndian_ = true;
        else if (data_[0] == 'I' && data_[1] == 'I')
            bigEndian_ = false;
        else
            return false;
        std::uint16_t magic = 0;
        return Read16(2, magic) && magic == 42;
    }

    bool Read16(std::size_t at, std::uint16_t& value) const
    {
        if (at > size_ || size_ - at < 2)
            return false;
        value = bigEndian_ ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1])
                           : static_cast<std::uint16_t>(data_[at + 1] << 8 | data_[at]);
        return true;
    }

    bool Read32(std::size_t at, std::uint32_t& value) const
    {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        if (!Read16(at, first) || !Read16(at + 2, second))
            return false;
        value = bigEndian_ ? std::uint32_t{first} << 16 | second : std::uint32_t{second} << 16 | first;
        return true;
    }

    std::size_t Size() const { return size_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    bool bigEndian_ = false;
};

// The "Exif\0\0" that starts the APP1 payload, before the TIFF header.
inline constexpr std::size_t ExifSignatureSize = 6;

// One 12-byte entry of a directory: its tag, type, count and the first
// four bytes of its value (a SHORT's value is the first two of them).
inline constexpr std::size_t ExifEntrySize = 12;
inline constexpr std::uint16_t ExifShortType = 3;
inline constexpr std::uint16_t ExifLongType = 4;

}  // namespace notaline
