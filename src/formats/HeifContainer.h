// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"
#include "formats/HeifFile.h"

#include <memory>
#include <string_view>

namespace notaline {

// HEIF keeps its blocks as items of the file-level meta box: the EXIF in an
// item of type Exif (a TIFF structure behind a header offset), the XMP in a
// mime item of application/rdf+xml; it has no comment and no Photoshop
// resources. The meta box and those items' data are read when it is opened,
// never the picture data. A rewrite replaces the items' data where it lies,
// or adds an item, as formats/HeifRewrite.h says, and refuses with an
// IsobmffError every layout it cannot prove safe; a block of a kind HEIF
// does not hold is refused too. Opening raises an IsobmffError for a
// structure that cannot be read.
std::unique_ptr<Container> OpenHeifContainer(FileBytes& bytes);

}  // namespace notaline
