// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

namespace notaline {

// Whether the open file is a JPEG as a save writes it, whole: it begins with
// the start-of-image marker, its segments chain up to the picture data,
// which ends with an end-of-image marker, and no block of the disk's size
// (4 KiB, at its offset in the file) holds only zeros. A power cut loses
// the writes that no flush put on disk, in any order: what it leaves of a
// file is zeros, a file cut short or an empty one. A JPEG's own bytes never
// hold so many zeros in a row: the picture data is compressed, and the
// padding that cameras leave in their metadata is shorter.
// Used where a file that a crash may have damaged must not be taken for a
// good one: the photo under its name before the housekeeping removes the
// old one set aside, and a backup before a save keeps it as the old one.
bool IsWholeJpeg(const FileDescriptor& file);

}  // namespace notaline
