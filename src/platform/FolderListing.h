// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace notaline {

struct FolderHandle;

// What an entry of a folder is, a symbolic link looked through once.
enum class EntryKind {
    Folder,      // a folder itself, not a link to one
    File,        // a regular file itself
    LinkToFile,  // a symbolic link to a regular file
    Other,       // a link to a folder, a broken link, a device, a pipe, a socket
};

struct FolderEntry {
    std::string Name;
    EntryKind Kind;
    // A folder's device and inode as listed, which its open checks.
    dev_t Device = 0;
    ino_t Inode = 0;
};

// The entries of the open folder, "." and ".." left out, in byte order of
// their names, so that every run sees them in the same order. Raises "Cannot
// open folder "%s". %s" with the system's reason when the folder cannot be
// read.
std::vector<FolderEntry> ListFolder(const FolderHandle& folder);

}  // namespace notaline
