// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FolderHandle.h"
#include "save/HiddenNames.h"

#include <string>
#include <vector>

namespace notaline {

// The housekeeping of a run that may change files, for each folder it
// enters before it reads the folder: what killed saves left there is tidied
// (TidyAbandonedHiddenFiles), so that a photo set aside goes back under its
// name and is then read like every other, and nothing of ours is left after
// the run, whether or not it changes anything there. With `onlyList` (a dry
// run), nothing changes and the answer is what would be tidied. A folder
// that cannot be opened is left to the read that follows, which says why.
std::vector<AbandonedFile> TidyFolder(const std::string& path, bool onlyList);
std::vector<AbandonedFile> TidyFolder(const FolderHandle& folder, bool onlyList);

}  // namespace notaline
