// SPDX-License-Identifier: MIT
#include "platform/RemoveFile.h"

#include "platform/Error.h"

#include <cerrno>

#include <unistd.h>

namespace notaline {

// Unlinks without looking first, then judges by errno, so a file vanishing meanwhile raises
// nothing.
void RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw CannotRemoveFile(path, errno);
}

}  // namespace notaline
