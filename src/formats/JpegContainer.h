// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"

#include <memory>
#include <string_view>

namespace notaline {

// JPEG keeps its blocks in the header segments ahead of the picture data,
// each segment's payload begun by an identifier of its kind: the comment in
// a COM segment, the EXIF in APP1 after ExifIdentifier, the XMP packet in
// APP1 after XmpIdentifier, Photoshop's resources in APP13 after
// PhotoshopIdentifier.
inline constexpr std::string_view ExifIdentifier{"Exif\0\0", 6};
inline constexpr std::string_view XmpIdentifier{"http://ns.adobe.com/xap/1.0/\0", 29};
inline constexpr std::string_view PhotoshopIdentifier{"Photoshop 3.0\0", 14};

// What a JPEG holds of each block: a segment's payload less the identifier;
// the format keeps no description of its own.
BlockRoom JpegBlockRoom();

// Whether the data's first bytes are a JPEG's (JpegHead).
bool IsJpegHead(std::string_view head);

// The JPEG's blocks, the first of each kind on the segment chain (found by
// the one walk, formats/JpegSegments.h); a segment that runs past the end of
// the data ends the walk. A rewrite rebuilds each block's segment where it
// lies, or puts a new one where exiftool puts it: the EXIF after a JFIF
// segment that leads the chain, else directly after the start-of-image
// marker, the XMP and the Photoshop resources after the EXIF; a changed
// comment goes directly after the start-of-image marker.
std::unique_ptr<Container> OpenJpegContainer(FileBytes& bytes);

}  // namespace notaline
