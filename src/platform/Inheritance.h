// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <time.h>

namespace notaline {

class NewFile;

// What a new file takes over from the file it replaces (or, for a backup,
// copies): owner, group, extended attributes with the ACL among them, mode
// and modification time.

// Gives `file` the owner, the group and the extended attributes of the file
// at `from`, whose status is `status`, and `mode`. Each is changed only
// where the new file differs: a change of owner or mode is a write to the
// disk's journal, and most replacements have both right from the start.
// A refusal of the owner or group, or of a user attribute or the ACL, ends
// the save.
void InheritOwnerAttributesAndMode(const NewFile& file, const std::string& from, const struct stat& status,
                                   mode_t mode);

// Gives `file` the permission bits `mode`. File systems without Unix modes
// (vfat) refuse with EPERM; the file then has the mode the file system gives
// every file.
void SetFileMode(const NewFile& file, mode_t mode);

// Gives `file` `time` as its modification time. A file system that cannot
// set times keeps the time of the write; that is no reason to fail a save.
void SetModificationTime(const NewFile& file, const timespec& time);

// `time` as the system's time stamps count it.
timespec ToTimespec(std::filesystem::file_time_type time);

}  // namespace notaline
