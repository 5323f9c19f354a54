// SPDX-License-Identifier: MIT
#pragma once

#include "core/Captions.h"
#include "platform/FolderHandle.h"

namespace notaline {

// Every caption field of the photo, for display and for get --captions: its
// header segments alone are read, never the picture data. An error for a
// file that cannot be opened or read; a warning (PhotoCaptions's Damage)
// for metadata that cannot be parsed.
PhotoCaptions ReadPhotoCaptions(const FileInFolder& photo);

}  // namespace notaline
