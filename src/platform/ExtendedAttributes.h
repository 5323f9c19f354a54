// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace notaline {

class FileDescriptor;

// What became of the extended attributes of a file given to a new one.
struct AttributesCopied {
    // The new file's ACL was set or may have been removed: either moves the
    // group bits of its mode.
    bool AclChanged = false;
    // The new file's file system refused or dropped one of these: the file
    // is saved without it.
    bool UserAttributesLost = false;
    bool AclLost = false;
    // Where the ACL was lost: what it granted the owning group (its entry as
    // far as the mask let it), as rwx bits. Without the ACL the group bits
    // of the mode rule, which show the mask, maybe more than that.
    std::optional<mode_t> GroupGrantOfLostAcl;
    // The file capabilities of the old file (security.capability), which the
    // kernel takes from a file at every write to it: they are not given to
    // the new file here but by SetFileCapabilities after its last write.
    // Empty where it has none.
    std::string Capabilities;
};

// Gives the open file `to`, on the file system `device`, every extended
// attribute of the open file `from`: the user namespace (file managers keep
// tags, ratings and comments there), the POSIX ACL, and the security and
// trusted namespaces where the process may set them. They are read through
// the descriptor, never through a path, which needs /proc or may lead to
// another file by now. A file system that keeps no attributes (it answers
// "not supported") gives none; any other failure to read one raises "Cannot
// create file "%s". ..." naming `path`: a save never drops silently what it
// could not read. A new file that inherited its folder's default ACL gets
// the old file's ACL, or none. What the system alone decides (a security
// label that the policy gives every new file) is left to it. A user
// attribute or the ACL that the file system cannot hold (it answers "not
// supported here", or takes it and drops it, as ntfs-3g does ACLs) is lost,
// and said to be; any other refusal raises "Cannot create file "%s". ..."
// naming `path` and the attribute. `mayHaveInheritedAcl` is false where the
// new file's folder passes no ACL on: there is then none to remove.
AttributesCopied CopyExtendedAttributes(const FileDescriptor& from, const FileDescriptor& to, dev_t device,
                                        const std::string& path, bool mayHaveInheritedAcl);

// Gives the open file `to` the file capabilities `value`
// (AttributesCopied::Capabilities), where the process may set them. The
// kernel takes a file's capabilities away at every write to it, so this
// comes after the last one.
void SetFileCapabilities(const FileDescriptor& to, const std::string& value);

}  // namespace notaline
