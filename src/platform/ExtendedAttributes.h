// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

class FileDescriptor;

// Gives the open file `to` every extended attribute of the file at `from`:
// the user namespace (file managers keep tags, ratings and comments there),
// the POSIX ACL, and the security and trusted namespaces where the process
// may set them. A new file that inherited its folder's default ACL gets the
// old file's ACL, or none. What the system alone decides (a security label
// that the policy gives every new file) is left to it. A user attribute or
// an ACL that cannot be set raises "Cannot create file "%s". ..." naming
// `path` and the attribute.
// `mayHaveInheritedAcl` is false where the new file's folder passes no ACL on:
// there is then none to remove. Answers whether the new file's ACL was set
// or may have been removed: either moves the group bits of its mode.
bool CopyExtendedAttributes(const std::string& from, const FileDescriptor& to, const std::string& path,
                            bool mayHaveInheritedAcl);

}  // namespace notaline
