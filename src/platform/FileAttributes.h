// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace notaline {

// A file's attribute set on Linux: its permission bits. The file is read-only
// when nobody may write it.
using FileAttr = std::filesystem::perms;

bool IsReadOnly(FileAttr attributes);

// The set with read-only set or cleared and every other bit unchanged. Setting
// it removes every write bit; clearing it gives the owner the write bit back
// (a set that is not read-only stays as it is).
FileAttr WithReadOnly(FileAttr attributes, bool readOnly);

}  // namespace notaline
