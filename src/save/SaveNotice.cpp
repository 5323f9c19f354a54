// SPDX-License-Identifier: MIT
#include "save/SaveNotice.h"

namespace notaline {

// Turns a notice of a successful save into one fixed English sentence, which names no file, so a
// caller must say itself which file is meant.
std::string NoticeText(SaveNotice notice)
{
    // Without a default label, a compiler that warns of unhandled enumerators can point out a
    // notice added without its text.
    switch (notice) {
    case SaveNotice::DateNotKept:
        return "Saved, but its file system does not keep the date asked for: files saved there have the date of the "
               "save";
    case SaveNotice::ReadOnlyNotKept:
        return "Saved, but its file system does not keep the read-only state asked for: files there are as it makes "
               "them";
    case SaveNotice::AttributesNotKept:
        return "Saved, but its file system does not keep extended attributes: the file lost those it had (tags, "
               "ratings)";
    case SaveNotice::InodeFlagsNotKept:
        return "Saved, but its file system does not keep the file's flags: the file lost those it had (no dump, no "
               "access time: lsattr shows them)";
    case SaveNotice::AclNotKept:
        return "Saved, but its file system does not keep access control lists: the file has only its permission "
               "bits now";
    // Under an access control list the mode's group bits show the mask: a group given r-- under
    // mask rw- shows rw-, and is narrowed to r-- here.
    case SaveNotice::AclNotKeptGroupNarrowed:
        return "Saved, but its file system does not keep access control lists: the file has only its permission "
               "bits now, its group's narrowed to what the list gave the group";
    case SaveNotice::OldBackupKept:
        return "Saved, but the backup was not made again: the old backup was kept";
    }
    // Reached only by a value outside the enumerators, which gives an empty text.
    return {};
}

}  // namespace notaline
