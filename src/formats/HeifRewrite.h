// SPDX-License-Identifier: MIT
#pragma once

#include "formats/HeifFile.h"
#include "formats/RewritePlan.h"

#include <vector>

namespace notaline {

// The edits, in file order, that give `file` the blocks `now` and keep every
// other byte, moving no picture data: a changed block's item data put in
// place of the old where only items rewritten now follow it to the end of
// the file (its mdat box's size following), else written over the old where
// it fits (the rest of its extent zeroed), else appended at the end of the
// file in an mdat box of its own, the old data zeroed; a new block's item
// (an EXIF or XMP item described by a cdsc reference to the primary item)
// added to iinf, iloc and iref, its data appended likewise, the meta box's
// growth taken from a free box right behind it where that has the room; and
// iloc's offsets set to where their data now lies, in iloc's own version and
// field sizes. Nothing else is touched: no other item, property, picture
// data or box. An EXIF block taken out leaves its item a TIFF structure with
// an empty IFD0, so that no item leaves the tables. None where the blocks
// are the file's already.
//
// An IsobmffError, before anything is written, for every layout whose
// rewrite is not proven safe: bytes after the last box that are no box, a
// movie box or any top-level box or meta child that might count file
// offsets unknown to this edit, item data in another file, in the idat box
// or in pieces where it must change, extents that run to the end, past the
// file or into the meta box, or share bytes, an offset or length that no
// longer fits its field, an XMP block taken out (the item would have to
// go), and a compressed XMP item.
std::vector<SegmentEdit> HeifBlockEdits(const HeifFile& file, const HeifBlocks& now);

}  // namespace notaline
