// SPDX-License-Identifier: MIT
#include "platform/FileSystemLacks.h"

#include <cerrno>

namespace notaline {

bool NotSupportedHere(int error)
{
    return error == EINVAL || error == EOPNOTSUPP || error == ENOSYS || error == EPERM;
}

}  // namespace notaline
