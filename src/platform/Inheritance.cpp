// SPDX-License-Identifier: MIT
#include "platform/Inheritance.h"

#include "platform/Error.h"
#include "platform/ExtendedAttributes.h"
#include "platform/NewFile.h"

#include <cerrno>
#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

namespace notaline {

void InheritOwnerAttributesAndMode(const NewFile& file, const std::string& from, const struct stat& status, mode_t mode)
{
    const int fd = file.Descriptor().get();
    struct stat own {};
    if (!file.Descriptor().Status(own))
        throw CannotCreateFile(file.Path(), errno);
    // Only root may hand a file to another owner, and only a member may give
    // it a group. A save must never leave the photo with another owner or
    // group than it had (that would grant the saver what the file's own
    // permissions did not), so a refusal ends it. Owner first: a change of
    // owner clears set-id bits, which the mode below puts back.
    const bool newOwner = own.st_uid != status.st_uid || own.st_gid != status.st_gid;
    if (newOwner && ::fchown(fd, status.st_uid, status.st_gid) != 0)
        throw CannotCreateFile(file.Path(),
                               SystemReason(errno) + ": the new file cannot keep the file's owner and group");
    // The ACL first: the mode then sets its mask, as a chmod would.
    const bool aclChanged = CopyExtendedAttributes(from, file.Descriptor(), file.Path(), file.Folder().PassesOnAcl);
    if (newOwner || aclChanged || (own.st_mode & 07777) != mode)
        SetFileMode(file, mode);
}

void SetFileMode(const NewFile& file, mode_t mode)
{
    if (::fchmod(file.Descriptor().get(), mode) != 0 && errno != EPERM)
        throw CannotCreateFile(file.Path(), errno);
}

void SetModificationTime(const NewFile& file, const timespec& time)
{
    const timespec times[] = {{0, UTIME_OMIT}, time};
    (void)::futimens(file.Descriptor().get(), times);  // optional by nature: see the header
}

timespec ToTimespec(std::filesystem::file_time_type time)
{
    using namespace std::chrono;
    const auto sinceEpoch = file_clock::to_sys(time).time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    return {static_cast<time_t>(wholeSeconds.count()),
            static_cast<long>(duration_cast<nanoseconds>(sinceEpoch - wholeSeconds).count())};
}

}  // namespace notaline
