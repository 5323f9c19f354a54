// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

// What the user is told of a save that succeeded: what its file system did
// not keep of the save's options and of what the file carried, or a backup
// kept from before. Each is told once for each file system in a run.
enum class SaveNotice {
    DateNotKept,              // the modification time asked for
    ReadOnlyNotKept,          // the read-only state asked for
    AttributesNotKept,        // extended attributes of the user namespace
    InodeFlagsNotKept,        // the file's inode flags (no dump, no access time...)
    AclNotKept,               // the access control list
    AclNotKeptGroupNarrowed,  // the same, where the group's bits were narrowed to what the list gave it
    OldBackupKept,            // the backup asked for exists from an earlier save and is kept as it was
};

// The notice in English, as notaline-cli says it; the window words it in the
// user's language.
std::string NoticeText(SaveNotice notice);

}  // namespace notaline
