// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

// Removes the file at `path` (a symbolic link itself, not what it points to).
// A file that is already gone is as removed as can be; any other refusal
// raises "Cannot remove file "%s". %s", so that it is never reported as a
// removal.
void RemoveFile(const std::string& path);

}  // namespace notaline
