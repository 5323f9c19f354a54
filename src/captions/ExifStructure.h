// SPDX-License-Identifier: MIT
#pragma once

#include "formats/TiffReader.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace notaline {

// IFD0's ImageDescription, the EXIF description field.
inline constexpr std::uint16_t ImageDescriptionTag = 0x010E;

// The reads of an EXIF block (formats/TiffReader.h) that the caption fields
// and the description edit rely on: what is absent, or a directory that
// does not lie wholly inside, is a damaged EXIF (a CaptionError,
// DamagedExif).
TiffByteOrder ExifByteOrder(std::string_view tiff);
TiffIfd WholeIfd(std::string_view tiff, std::optional<std::uint32_t> offset, const TiffByteOrder& order);
TiffIfd WholeIfd0(std::string_view tiff, const TiffByteOrder& order);
std::string_view ExifValue(std::string_view tiff, const TiffEntry& entry);

}  // namespace notaline
