// SPDX-License-Identifier: MIT
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace notaline {

// Fills all four fields from one stat call, so they describe the same file; any failure of it
// gives none.
std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, status.st_nlink, S_ISDIR(status.st_mode)};
}

}  // namespace notaline
