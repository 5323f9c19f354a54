// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace notaline {

// A fresh hidden name beside the target, ".NAME.notaline.XXXXXX", for a new
// file on its way into the target's place.
std::string TempNameFor(const std::string& targetName);

// A fresh hidden name for the old file that a save sets aside while the new
// one takes the target's name, ".NAME.notaline-old.XXXXXX", which carries
// the whole name, so that a save killed meanwhile can be undone; nothing
// for a name too long to be carried so.
std::optional<std::string> SetAsideNameFor(const std::string& targetName);

// Tidies what killed savers left in the open `folder`, whichever photo they
// were for, so that after a kill the next save in the folder leaves it
// clean: hidden new files (each one a whole new content that never took its
// target's place) are removed; an old file set aside goes back under its
// name while that is free (its save was killed before the new file took the
// name) and is removed otherwise (the new file took it). Only names of the
// hidden patterns are looked at, and of those only regular files that no
// saver holds any more. A folder that cannot be listed is left as it is.
void TidyAbandonedHiddenFiles(int folder);

}  // namespace notaline
