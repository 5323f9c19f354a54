// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

// A fresh hidden name beside the target, ".NAME.notaline.XXXXXX", for a new
// file on its way into the target's place.
std::string TempNameFor(const std::string& targetName);

// Removes the hidden files in the open `folder` that savers killed before
// their rename left there (each one a whole new content that never took its
// target's place), whichever photo they were for: after a kill, the next save
// in the folder leaves it clean. Only names of the hidden pattern are looked
// at, and of those only regular files that no saver holds any more. A folder
// that cannot be listed is left as it is.
void RemoveAbandonedTempFiles(int folder);

}  // namespace notaline
