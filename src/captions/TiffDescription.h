// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// Sets or removes the ImageDescription (0x010E) of a TIFF structure, as the
// EXIF segment holds it after its identifier, without moving anything else:
// IFD0 is written anew at the end of the structure with the text behind it,
// and the header points at it. Every other byte keeps its offset, so that
// MakerNotes with offsets of their own, the thumbnail and every other IFD
// stay valid. A structure whose IFD0 is already one written this way at the
// end is cut back to it first, so that saves in a row do not grow it.
// `text` none removes the entry. Returns none when IFD0 would be left with
// nothing at all; a CaptionError (DamagedExif) when the structure cannot be
// followed.
std::optional<std::string> WithImageDescription(std::string_view tiff, std::optional<std::string_view> text);

}  // namespace notaline
