// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"
#include "platform/InodeFlags.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace notaline {

// A folder that new files are put in, open for the saves of one group.
struct OpenFolder {
    std::string Path;  // as it was opened, for messages
    FileDescriptor Descriptor;
    struct stat Status {};
    // Whether a file created there inherits an ACL (the folder has a default
    // one, or it could not be told).
    bool PassesOnAcl = true;
    // Its inode flags, none where the file system keeps none: an immutable
    // or append-only folder refuses a save before anything is made there.
    InodeFlags Flags;
};

// The folders of one group of saves, each opened, looked at and rid of
// abandoned hidden files (HiddenNames.h) once. Many files are saved in few
// folders: opening, looking at and reading every entry of a big folder again
// for each file costs more than the saves themselves. A hidden file that is
// abandoned later is only seen by the next group. Should the folder be renamed or replaced meanwhile, a save's
// commit finds that the file under its name is no longer the one it read and
// refuses to go ahead. The files of a group may be staged on several
// threads at once; each folder is still opened once.
class GroupFolders {
public:
    // The folder at `path`, opened and listed on first use; nothing, with the
    // reason in errno, when it cannot be opened.
    std::shared_ptr<const OpenFolder> Open(const std::filesystem::path& path);
    // The folder that a walk holds open, looked at and listed on first use
    // through a descriptor of its own on the very same folder, never by its
    // name again; nothing, with the reason in errno, when that fails.
    std::shared_ptr<const OpenFolder> Open(const FolderHandle& held);

private:
    // Fills in what the saves need to know of the folder open as `descriptor`,
    // reached as `path`.
    static std::shared_ptr<const OpenFolder> LookAt(FileDescriptor descriptor, const std::string& path);

    std::mutex mutex_;  // guards opened_ and held_
    std::map<std::string, std::shared_ptr<const OpenFolder>> opened_;
    // Kept apart from those opened by name, which may be other folders now.
    std::map<std::pair<dev_t, ino_t>, std::shared_ptr<const OpenFolder>> held_;
};

}  // namespace notaline
