// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"
#include "formats/RewritePlan.h"
#include "platform/FileDescriptor.h"

#include <cstdint>
#include <string>

namespace notaline {

// Every caption field of a HEIF, HEIC or AVIF photo, from its EXIF and XMP
// items alone (formats/HeifContainer.h). An IsobmffError for a file whose
// structure cannot be read; a warning (PhotoCaptions's Damage) for metadata
// that cannot be parsed.
PhotoCaptions ReadHeifCaptions(const FileDescriptor& photo, std::uint64_t size);

// The edits a save makes to write `text` (UTF-8) as a HEIF photo's
// description, as a JPEG's (captions/DescriptionWriter.h): its EXIF and XMP
// items' data replaced, and a new item made for a block the photo lacks;
// none where the photo holds the text already. The plan raises a
// CaptionError or an IsobmffError where the description cannot be written,
// so the photo is left whole.
MoreEdits HeifDescriptionEdits(std::string text);

}  // namespace notaline
