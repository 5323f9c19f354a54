// SPDX-License-Identifier: MIT
#include "platform/WritePermission.h"

#include "platform/Error.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace notaline {

void RequireWritableInPlace(int folder, const std::string& name, const struct stat& status, const std::string& path)
{
    static const uid_t saver = ::geteuid();
    // The owner passes without a check. AT_EACCESS tests the effective ids, matching saver, and
    // only EACCES refuses: any other failure, such as ENOENT, passes here.
    if (saver != status.st_uid && ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        throw CannotCreateFile(
            path, SystemReason(EACCES) + ": only the file's owner, or a user who may write to it, may save it");
}

}  // namespace notaline
