// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"

#include <memory>
#include <string_view>

namespace notaline {

// Whether the data's first bytes are a TIFF's (DNG is one): a byte order
// mark and 42, or 43 for BigTIFF.
bool IsTiffHead(std::string_view head);

// A TIFF's (or DNG's) blocks: the EXIF is the file's own TIFF structure,
// the XMP lies in IFD0's tag 700 and the IPTC in its tag 33723, taken as the
// image resource that holds IPTC elsewhere. A rewrite writes IFD0 anew at
// the end of the file with the changed values behind it and points the
// header at it, so that every other IFD, strip, tile and raw byte keeps its
// offset; an IFD0 that already lies at the end with nothing but its own
// values behind it is written over, so that saves in a row do not grow the
// file. BigTIFF is read (its description, XMP and IPTC) and refused for
// writing with ErrorKind::LayoutNotWritable; so is a file too large to hold
// as a block. ErrorKind::DamagedPhoto for an IFD0 that cannot be followed.
std::unique_ptr<Container> OpenTiffContainer(FileBytes& bytes);

}  // namespace notaline
