// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <time.h>

namespace notaline {

class FileDescriptor;
class NewFile;

// What a new file takes over from the file it replaces (or, for a backup,
// copies): owner, group, extended attributes with the ACL among them, mode
// and modification time.

// What a file system did not keep of what a save asked of the new file: the
// save goes on, and the user is told.
struct NotKept {
    bool Date = false;            // the modification time
    bool Mode = false;            // the permission bits (the read-only state)
    bool UserAttributes = false;  // extended attributes of the user namespace
    bool Acl = false;             // the access control list
    bool InodeFlags = false;      // the inode flags (chattr)
    bool GroupNarrowed = false;   // with Acl: the group bits narrowed to what the ACL granted the owning group
};

// Gives `file` the owner, the group and the extended attributes of the open
// file `from`, whose status is `status`, and `mode`. Each is changed only
// where the new file differs: a change of owner or mode is a write to the
// disk's journal, and most replacements have both right from the start.
// A refusal of the owner or group ends the save; so does a refusal of a user
// attribute or the ACL, unless the file system cannot hold them at all:
// that is answered as not kept. A save never grants more than the file
// granted: where the ACL is not kept, `mode`'s group bits are narrowed to
// what it granted the owning group, and `mode` is left so.
// Answers what was not kept, and the file capabilities that the new file is
// to get after its last write (SetFileCapabilities): empty where `from` has
// none.
struct Inherited {
    NotKept Lost;
    std::string Capabilities;
};
Inherited InheritOwnerAttributesAndMode(const NewFile& file, const FileDescriptor& from, const struct stat& status,
                                        mode_t& mode);

// Gives `file` the permission bits `mode`, and answers whether the file
// system kept them: some have no Unix modes and refuse (vfat: EPERM, fusefat:
// ENOSYS), others take the call and ignore it (ntfs-3g, exfat-fuse), so only
// the file's status afterwards tells. A file system that cannot keep them is
// no reason to fail a save: the file then has the mode it gives every file.
bool SetFileMode(const NewFile& file, mode_t mode);

// Gives `file` `time` as its modification time, and the access time of
// `accessTime`, and answers whether the file system kept the date. Both
// times are set: several FUSE file systems take "leave the access time" and
// then ignore the modification time too. A date counts as kept within the
// two seconds to which FAT keeps times. A file system that cannot set times
// keeps the time of the write; that is no reason to fail a save.
bool SetModificationTime(const NewFile& file, const timespec& time, const timespec& accessTime);

// After the rename: gives the file `name` in the open `folder` the times set
// above once more where the file system lost them on the way (fusefat sets
// the time of the rename), and answers whether it kept the date at last.
bool KeepModificationTimeOfName(int folder, const std::string& name, const timespec& time, const timespec& accessTime);

// `time` as the system's time stamps count it.
timespec ToTimespec(std::filesystem::file_time_type time);

}  // namespace notaline
