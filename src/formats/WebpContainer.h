// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"

#include <memory>
#include <string_view>

namespace notaline {

// Whether the data's first bytes are a WebP's: a RIFF form of type WEBP.
bool IsWebpHead(std::string_view head);

// The WebP's blocks: the EXIF from its EXIF chunk (a TIFF structure, with or
// without the "Exif\0\0" some writers put ahead of it) and the XMP from its
// "XMP " chunk. A rewrite replaces a chunk where it lies, adds a new one in
// the order the format gives (EXIF ahead of XMP, both after the picture),
// sets the extended header's flags to what the file then holds, and the
// RIFF size to its new length; a simple file (a VP8 or VP8L picture alone)
// gains an extended header with the canvas its bitstream gives. WebP keeps
// no comment and no IPTC. ErrorKind::DamagedPhoto for a form that cannot be
// followed.
std::unique_ptr<Container> OpenWebpContainer(FileBytes& bytes);

}  // namespace notaline
