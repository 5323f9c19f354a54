// SPDX-License-Identifier: MIT
#include "platform/SaveMark.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace notaline {

namespace {

constexpr const char* MarkName = "user.notaline.save";

}  // namespace

bool MarkAsSaves(int fd)
{
    return ::fsetxattr(fd, MarkName, "1", 1, 0) == 0;
}

void RemoveSaveMark(int fd)
{
    // A file system that kept no mark has none to remove.
    if (::fremovexattr(fd, MarkName) == 0 || errno != EACCES)
        return;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || ::fchmod(fd, (status.st_mode & 07777) | S_IWUSR) != 0)
        return;
    (void)::fremovexattr(fd, MarkName);
    (void)::fchmod(fd, status.st_mode & 07777);  // as it was a moment ago
}

SaveMark SaveMarkOf(int fd)
{
    char value[1];
    if (::fgetxattr(fd, MarkName, value, sizeof value) >= 0)
        return SaveMark::Marked;
    return errno == ENODATA ? SaveMark::Unmarked : SaveMark::Unknown;
}

}  // namespace notaline
