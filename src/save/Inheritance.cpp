// SPDX-License-Identifier: MIT
#include "save/Inheritance.h"

#include "platform/Error.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileSystemLacks.h"
#include "save/NewFile.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notaline {

Inherited InheritOwnerAttributesAndMode(const NewFile& file, const FileDescriptor& from, const struct stat& status,
                                        mode_t& mode)
{
    const int fd = file.Descriptor().get();
    struct stat own {};
    if (!file.Descriptor().Status(own))
        throw CannotCreateFile(file.Path(), errno);
    // Only root may hand a file to another owner, and only a member may give
    // it a group. A save must never leave the photo with another owner or
    // group than it had (that would grant the saver what the file's own
    // permissions did not), so a refusal ends it. A file system without
    // owners (FAT, exFAT, ntfs-3g without a user map) shows every file, the
    // new one too, as the mount's: nothing is asked of it there, so its
    // answers (EPERM, ENOSYS, or a change taken and ignored) never count.
    // Owner first: a change of owner clears set-id bits, which the mode below
    // puts back.
    const bool newOwner = own.st_uid != status.st_uid || own.st_gid != status.st_gid;
    if (newOwner && ::fchown(fd, status.st_uid, status.st_gid) != 0)
        throw CannotCreateFile(file.Path(),
                               SystemReason(errno) + ": the new file cannot keep the file's owner and group");
    // The ACL first: the mode then sets its mask, as a chmod would.
    const AttributesCopied attributes = CopyExtendedAttributes(from, file.Descriptor(), file.Folder().Status.st_dev,
                                                               file.Path(), file.Folder().PassesOnAcl);
    // Without the ACL the group bits rule, and with a mask they show the
    // mask: the owning group would get what the ACL gave only named users
    // and groups, or nobody.
    const mode_t groupBits = attributes.GroupGrantOfLostAcl ? *attributes.GroupGrantOfLostAcl << 3 : mode & S_IRWXG;
    const bool narrowed = (mode & S_IRWXG) != groupBits;
    mode = (mode & ~S_IRWXG) | groupBits;
    // A mode that does not stick is the file system's, and the old file shows
    // the same: nothing is lost that was there.
    if (newOwner || attributes.AclChanged || (own.st_mode & 07777) != mode)
        (void)SetFileMode(file, mode);
    return {
        .Lost = {.UserAttributes = attributes.UserAttributesLost, .Acl = attributes.AclLost, .GroupNarrowed = narrowed},
        .Capabilities = attributes.Capabilities};
}

bool SetFileMode(const NewFile& file, mode_t mode)
{
    const dev_t device = file.Folder().Status.st_dev;
    if (Lacks(device, SaveStep::ModeChange))
        return false;
    if (::fchmod(file.Descriptor().get(), mode) != 0) {
        if (!RememberIfLacking(device, SaveStep::ModeChange, errno))
            throw CannotCreateFile(file.Path(), errno);
        return false;
    }
    struct stat kept {};
    return file.Descriptor().Status(kept) && (kept.st_mode & 0777) == (mode & 0777);
}

namespace {

// Whether a file whose status is `kept` has the modification time `asked`,
// as closely as FAT keeps times: to two seconds, rounded down.
bool DateKept(const timespec& asked, const struct stat& kept)
{
    constexpr long long FatGranule = 2;
    const long long difference = static_cast<long long>(asked.tv_sec) - kept.st_mtim.tv_sec;
    return difference >= 0 && difference < FatGranule;
}

}  // namespace

bool SetModificationTime(const NewFile& file, const timespec& time, const timespec& accessTime)
{
    const timespec times[] = {accessTime, time};
    struct stat kept {};
    return ::futimens(file.Descriptor().get(), times) == 0 && file.Descriptor().Status(kept) && DateKept(time, kept);
}

bool KeepModificationTimeOfName(int folder, const std::string& name, const timespec& time, const timespec& accessTime)
{
    struct stat kept {};
    if (::fstatat(folder, name.c_str(), &kept, 0) != 0)
        return false;
    if (DateKept(time, kept))
        return true;
    const timespec times[] = {accessTime, time};
    return ::utimensat(folder, name.c_str(), times, 0) == 0 && ::fstatat(folder, name.c_str(), &kept, 0) == 0
           && DateKept(time, kept);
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
