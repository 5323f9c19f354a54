// SPDX-License-Identifier: MIT
#include "platform/ExecutablePath.h"

#include "platform/Error.h"

#include <filesystem>
#include <system_error>

namespace notaline {

// Reads the link's target without opening the file; the error_code overload keeps the system's
// code for CannotOpenFile instead of throwing filesystem_error.
std::string ExecutablePath()
{
    const char* const link = "/proc/self/exe";
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink(link, error);
    if (error)
        throw CannotOpenFile(link, error.value());
    return path.string();
}

}  // namespace notaline
