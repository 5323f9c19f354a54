// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace notaline {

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
};

// The entries of the folder, "." and ".." left out, in byte order of their
// names, so that every run sees them in the same order. Raises "Cannot open
// folder "%s". %s" with the system's reason when the folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& path);

}  // namespace notaline
