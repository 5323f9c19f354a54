// SPDX-License-Identifier: MIT
#include "core/ExifOrientation.h"

#include <cstdint>
#include <cstring>

#include "core/ExifBlock.h"
#include "core/Orientation.h"

namespace notaline {
namespace {

constexpr unsigned char ExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t OrientationTag = 0x0112;

// The orientation tag of the first directory (IFD0), where EXIF keeps it.
// Only that directory is read, so a chain of directories that loops or
// points anywhere costs nothing.
int OrientationInFirstDirectory(ExifBlock& tiff)
{
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    if (!tiff.ReadHeader() || !tiff.Read32(4, directory) || !tiff.Read16(directory, entries))
        return Upright;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = std::size_t{directory} + 2 + i * ExifEntrySize;
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::uint16_t value = 0;
        if (!tiff.Read16(entry, tag) || !tiff.Read16(entry + 2, type) || !tiff.Read32(entry + 4, count)
            || !tiff.Read16(entry + 8, value))
            return Upright;  // the directory runs past the segment's end
        if (tag != OrientationTag)
            continue;
        const bool valid = type == ExifShortType && count == 1 && value >= 1 && value <= 8;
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
    ExifBlock tiff(app1 + ExifSignatureSize, size - ExifSignatureSize);
    return OrientationInFirstDirectory(tiff);
}

}  // namespace notaline
