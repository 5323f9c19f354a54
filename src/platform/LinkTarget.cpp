// SPDX-License-Identifier: MIT
#include "platform/LinkTarget.h"

#include "platform/Error.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace notaline {

// Resolves a path to its save target, using one lstat to spare plain and missing names the full
// lookup.
std::filesystem::path TargetOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 ? errno == ENOENT : !S_ISLNK(status.st_mode))
        return path;
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error == std::errc::no_such_file_or_directory) {
        // A successful read clears `error`, so a missing destination does not throw below.
        const std::filesystem::path pointsTo = std::filesystem::read_symlink(path, error);
        // Joining an absolute link drops the folder: /a/l to /b/f gives /b/f, to f gives /a/f.
        target = std::filesystem::path(path).parent_path() / pointsTo;
    }
    if (error)
        throw CannotCreateFile(path, error.value());
    return target;
}

}  // namespace notaline
