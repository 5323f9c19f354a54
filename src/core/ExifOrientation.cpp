// SPDX-License-Identifier: MIT
#include "core/ExifOrientation.h"

#include "core/Orientation.h"
#include "formats/JpegContainer.h"
#include "formats/TiffReader.h"

#include <cstdint>
#include <string_view>

namespace notaline {
namespace {

constexpr std::uint16_t OrientationTag = 0x0112;

// The orientation tag of the first directory (IFD0), where EXIF keeps it.
// Only that directory is read, so a chain of directories that loops or
// points anywhere costs nothing; a directory cut short is read as far as its
// entries go.
int OrientationInFirstDirectory(std::string_view tiff)
{
    const std::optional<TiffByteOrder> order = TiffByteOrderOf(tiff);
    const std::optional<TiffIfd> ifd0 = order ? ReadIfd0(tiff, *order) : std::nullopt;
    const TiffEntry* entry = ifd0 ? ifd0->Find(OrientationTag) : nullptr;
    if (!entry)
        return Upright;
    const std::uint32_t value = *order->Read(entry->Bytes, 8, 2);
    const bool valid = entry->Type == TiffShortType && entry->Count == 1 && value >= 1 && value <= 8;
    return valid ? static_cast<int>(value) : Upright;
}

std::string_view BytesOf(const unsigned char* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

bool HoldsExif(const unsigned char* app1, std::size_t size)
{
    return BytesOf(app1, size).starts_with(ExifIdentifier);
}

int ExifOrientation(const unsigned char* app1, std::size_t size)
{
    if (!HoldsExif(app1, size))
        return Upright;
    return OrientationInFirstDirectory(BytesOf(app1, size).substr(ExifIdentifier.size()));
}

}  // namespace notaline
