// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace notaline {

class FileDescriptor;

// A file's inode flags, the attributes chattr sets and lsattr shows
// (FS_IOC_GETFLAGS): immutable, append-only, no dump, no access time and the
// rest. Kept by ext2/3/4, btrfs, xfs, f2fs and a few others; elsewhere a file
// has none.
struct InodeFlags {
    unsigned Bits = 0;

    // Nothing may change the file (or, for a folder, its entries): no
    // rename over it, no new name beside it.
    bool Immutable() const;
    // The file may only grow; a folder only gets new entries, and none of
    // them may be renamed or removed.
    bool AppendOnly() const;
    // The flags that a copy of the file takes over: all but those that
    // forbid a save (immutable, append-only) and those that the file system
    // alone sets (extents, inline data, encryption and the like).
    unsigned Copied() const;
};

// The inode flags of the open file `file`; none where its file system keeps
// none or answers no such question (FUSE, FAT, tmpfs before 6.0).
std::optional<InodeFlags> InodeFlagsOf(const FileDescriptor& file);
// Gives the open file `file` the flags `flags` among those a copy takes
// over (InodeFlags::Copied), its other flags as they are. Answers whether
// the file then holds them: a file system may refuse them, or take a flag
// and drop it. `flags` are those InodeFlagsOf told of another file on the
// same file system, which is so known to answer.
bool SetCopiedInodeFlags(const FileDescriptor& file, InodeFlags flags);

}  // namespace notaline
