// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace notaline {

// Which file a name stands for, symbolic links followed, and what tells
// whether other names may stand for it too.
struct FileIdentity {
    dev_t Device;
    ino_t Inode;
    nlink_t Links;  // the file's hard links: more than one, more names
    bool Folder;
};

// None when the name leads to nothing that can be looked at.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace notaline
