// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace notaline {

// True when the payload of an APP1 segment starts "Exif\0\0": EXIF, as
// opposed to XMP and others that use APP1 too.
bool HoldsExif(const unsigned char* app1, std::size_t size);

// The orientation (tag 0x0112 of the first directory) in the payload of an
// APP1 segment, which starts "Exif\0\0" when it holds EXIF: how the stored
// pixels must be turned to show the picture upright, 1 (as stored) to 8.
// Anything else, no tag, an unknown value or a malformed block, gives 1: a
// broken EXIF must never cost the picture.
int ExifOrientation(const unsigned char* app1, std::size_t size);

}  // namespace notaline
