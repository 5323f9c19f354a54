// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

namespace notaline {

// Where a run of bytes lies in a block: from Offset, Length bytes.
struct ByteRun {
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

// Where the JPEG thumbnail lies in the payload of an APP1 segment that holds
// EXIF: the second directory (IFD1) names it by its JPEGInterchangeFormat
// and JPEGInterchangeFormatLength tags. Offsets are into the payload. Nothing
// when there is no second directory, no such tags, or the run they name
// leaves the payload or does not begin as a JPEG does: a broken EXIF only
// costs the thumbnail.
std::optional<ByteRun> ExifThumbnail(const unsigned char* app1, std::size_t size);

}  // namespace notaline
