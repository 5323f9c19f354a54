// SPDX-License-Identifier: MIT
#include "core/ExifOrientation.h"

#include <cstdint>
#include <cstring>

#include "core/Orientation.h"

namespace notaline {
namespace {

constexpr unsigned char ExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t EntrySize = 12;

// The TIFF structure inside the APP1 segment, read in its own byte order.
// Every read is checked against the segment's end, so whatever offsets the
// file claims, nothing outside it is touched.
class TiffReader {
public:
    TiffReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool BigEndian(bool& bigEndian) const
    {
        if (size_ < 8)
            return false;
        if (data_[0] == 'M' && data_[1] == 'M')
            bigEndian = true;
        else if (data_[0] == 'I' && data_[1] == 'I')
            bigEndian = false;
        else
            return false;
        return true;
    }

    bool Read16(std::size_t at, bool bigEndian, std::uint16_t& value) const
    {
        if (at > size_ || size_ - at < 2)
            return false;
        value = bigEndian ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1])
                          : static_cast<std::uint16_t>(data_[at + 1] << 8 | data_[at]);
        return true;
    }

    bool Read32(std::size_t at, bool bigEndian, std::uint32_t& value) const
    {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        if (!Read16(at, bigEndian, first) || !Read16(at + 2, bigEndian, second))
            return false;
        value = bigEndian ? std::uint32_t{first} << 16 | second : std::uint32_t{second} << 16 | first;
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// The orientation tag of the first directory (IFD0), where EXIF keeps it.
// Only that directory is read, so a chain of directories that loops or
// points anywhere costs nothing.
int OrientationInFirstDirectory(const TiffReader& tiff)
{
    bool bigEndian = false;
    std::uint16_t magic = 0;
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    if (!tiff.BigEndian(bigEndian) || !tiff.Read16(2, bigEndian, magic) || magic != 42
        || !tiff.Read32(4, bigEndian, directory) || !tiff.Read16(directory, bigEndian, entries))
        return Upright;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = std::size_t{directory} + 2 + i * EntrySize;
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::uint16_t value = 0;
        if (!tiff.Read16(entry, bigEndian, tag) || !tiff.Read16(entry + 2, bigEndian, type)
            || !tiff.Read32(entry + 4, bigEndian, count) || !tiff.Read16(entry + 8, bigEndian, value))
            return Upright;  // the directory runs past the segment's end
        if (tag != OrientationTag)
            continue;
        const bool valid = type == ShortType && count == 1 && value >= 1 && value <= 8;
        return valid ? value : Upright;
    }
    return Upright;
}

}  // namespace

bool HoldsExif(const unsigned char* app1, std::size_t size)
{
    return size >= sizeof ExifSignature && std::memcmp(app1, ExifSignature, sizeof ExifSignature) == 0;
}

int ExifOrientation(const unsigned char* app1, std::size_t size)
{
    if (!HoldsExif(app1, size))
        return Upright;
    return OrientationInFirstDirectory(TiffReader(app1 + sizeof ExifSignature, size - sizeof ExifSignature));
}

}  // namespace notaline
