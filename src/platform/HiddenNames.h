// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

namespace notaline {

// A fresh hidden name beside the target, ".NAME.notaline.XXXXXX", for a new
// file on its way into the target's place.
std::string TempNameFor(const std::string& targetName);

// The names in the open `folder` that look like hidden new files of any
// target and may be regular files. A folder that cannot be listed counts as
// holding none.
std::vector<std::string> ListTempNames(int folder);

// Removes the hidden files that savers of the target which were killed
// before their rename left beside it (each one a whole new content that never
// took the target's place). Only names of this target's hidden pattern are
// looked at, and of those only files that no saver holds any more.
// `tempNames` is the folder's listing (ListTempNames).
void RemoveAbandonedTempFiles(int folder, std::span<const std::string> tempNames, const std::string& targetName);

}  // namespace notaline
