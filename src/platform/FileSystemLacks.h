// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

namespace notaline {

// Whether a system call's refusal `error` means that the file system lacks
// the feature asked for, so that the next, less safe form of the step is to
// be tried: EINVAL (FUSE's answer to a rename that must not replace),
// EOPNOTSUPP (no unnamed files, no extended attributes), ENOSYS (fusefat's
// answer to a change of mode), EPERM (a file system that refuses links or
// modes altogether). Any other refusal is the step's failure.
bool NotSupportedHere(int error);

// The steps of a save that some file systems lack, each with a form to step
// down to.
enum class SaveStep {
    UnnamedFile,      // open(O_TMPFILE)
    RenameNoReplace,  // renameat2(RENAME_NOREPLACE)
    SwapNames,        // renameat2(RENAME_EXCHANGE)
    Link,             // a second name for a file
    ModeChange,       // chmod
    UserAttributes,   // extended attributes of the user namespace
    Acl,              // the POSIX access ACL
    GroupFlush,       // syncfs
};

// What the file systems of this run were seen to lack, by device; a save of
// one file forgets it (ForgetLacks). A save of many photos on a memory card
// would otherwise make each refused call once per photo before stepping
// down, and on FUSE each of those is a trip to the file system's server.
// Saves stage on several threads: these are safe to call from any of them.

// Whether the file system `device` refused `step` earlier in this run.
bool Lacks(dev_t device, SaveStep step);
// Answers whether the refusal `error` of `step` on `device` means that the
// file system lacks the step (NotSupportedHere; EIO for a link, EACCES for
// attributes and ACLs too), and remembers it where it is so.
bool RememberIfLacking(dev_t device, SaveStep step, int error);

// Forgets what every file system was seen to lack. A device number names a
// mount only while it lasts: a memory card taken out and another put in, or
// a FUSE file system unmounted and another mounted, may get the same one,
// and the window lives through many such changes. Whatever one file system
// could not keep must never be dropped on another for that.
void ForgetLacks();

}  // namespace notaline
