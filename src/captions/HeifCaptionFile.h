// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"
#include "comment/RewritePlan.h"
#include "formats/HeifFile.h"

#include <cstdint>
#include <string>

namespace notaline {

// Every caption field of a HEIF, HEIC or AVIF photo, from its EXIF and XMP
// items alone. An IsobmffError for a file whose structure cannot be read
// (formats/HeifFile.h); a warning (PhotoCaptions's Damage) for metadata
// that cannot be parsed.
PhotoCaptions ReadHeifCaptions(const ReadBytesAt& read, std::uint64_t size);

// The edits a save makes to write `text` (UTF-8) as a HEIF photo's
// description, as a JPEG's (captions/DescriptionWriter.h): its EXIF and XMP
// items' data replaced, and a new item made for a block the photo lacks
// (formats/HeifRewrite.h); none where the photo holds the text already.
// The plan raises a CaptionError or an IsobmffError where the description
// cannot be written, so the photo is left whole.
MoreEdits HeifDescriptionEdits(std::string text);

}  // namespace notaline
