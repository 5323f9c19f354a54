// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"

#include <memory>
#include <string_view>

namespace notaline {

// Whether the data's first bytes are PNG's signature.
bool IsPngHead(std::string_view head);

// The PNG's blocks from its chunks (formats/PngMetadata.h): the comment and
// the description from the text chunks of those keywords, as UTF-8; the
// EXIF from eXIf, the XMP from its iTXt, the IPTC from its raw profile. A
// rewrite replaces each changed chunk where it lies and puts a new one ahead
// of the picture data. ErrorKind::DamagedPhoto for a chain that cannot be
// followed, or a caption chunk whose CRC or text is broken.
std::unique_ptr<Container> OpenPngContainer(FileBytes& bytes);

}  // namespace notaline
