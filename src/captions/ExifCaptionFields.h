// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"

#include <string_view>

namespace notaline {

// Reads the EXIF caption fields of a TIFF structure, as the EXIF segment
// holds it after its identifier, into `captions`: IFD0's ImageDescription,
// XPTitle and XPComment, and the EXIF directory's UserComment. Only those
// directories are walked, never a MakerNote. A CaptionError (DamagedExif)
// when what they need lies past the structure's end.
void ReadExifCaptionFields(std::string_view tiff, PhotoCaptions& captions);

}  // namespace notaline
