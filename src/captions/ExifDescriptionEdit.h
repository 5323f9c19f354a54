// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The EXIF block (a TIFF structure) with `text` (UTF-8) as IFD0's
// ImageDescription, made when the photo has none; an empty text removes the
// tag, and the block where nothing else was in it. Nothing else moves (see
// TiffDescription.h), and the result is read back before it is given: a
// CaptionError (ExifNotRewritable) where IFD0 would not hold every other
// entry as it was. A CaptionError (DamagedExif) for a structure that a
// caption read would report damaged.
std::optional<std::string> ExifWithDescription(const std::optional<std::string>& block, std::string_view text);

// How many bytes, from the start, of the block `before` the block `after`
// that ExifWithDescription made of it holds at the same place: all
// that lies ahead of the new IFD0 (the header's pointer to it aside, which
// no data shares), so that data there which a file offset points at can be
// followed.
std::size_t ExifKeptInPlace(std::string_view before, std::string_view after);

}  // namespace notaline
