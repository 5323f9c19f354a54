// SPDX-License-Identifier: MIT
#include "platform/FileAttributes.h"

namespace notaline {

namespace fs = std::filesystem;

namespace {

// Tests and changes the three write bits together: one of them set, as in 0464, makes a file not
// read-only.
constexpr FileAttr AnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

}  // namespace

bool IsReadOnly(FileAttr attributes)
{
    return (attributes & AnyWrite) == fs::perms::none;
}

FileAttr WithReadOnly(FileAttr attributes, bool readOnly)
{
    if (readOnly)
        return attributes & ~AnyWrite;
    // 0444 becomes 0644, while 0464 stays.
    if (IsReadOnly(attributes))
        return attributes | fs::perms::owner_write;
    return attributes;
}

}  // namespace notaline
