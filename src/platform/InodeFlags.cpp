// SPDX-License-Identifier: MIT
#include "platform/InodeFlags.h"

#include "platform/FileDescriptor.h"
#include "platform/MountType.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

namespace notaline {
namespace {

// The flags a user may set with chattr on a regular file and that say how
// the file is to be kept, not what may be done to it. Journalled data (j)
// asks for CAP_SYS_RESOURCE: without it the copy is refused and said to be.
// No copy-on-write (C) is left out: btrfs takes it only on an empty file,
// and the new file gets it there from its folder, if at all.
constexpr unsigned CopiedFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL
                                 | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOMP_FL;

// The flags as the kernel tells them, without asking first where the file lies.
std::optional<InodeFlags> AskedFlags(const FileDescriptor& file)
{
    // The kernel's ioctl takes an int, whatever its name's type says.
    int bits = 0;
    if (::ioctl(file.get(), FS_IOC_GETFLAGS, &bits) != 0)
        return std::nullopt;
    return InodeFlags{static_cast<unsigned>(bits)};
}

}  // namespace

bool InodeFlags::Immutable() const
{
    return (Bits & FS_IMMUTABLE_FL) != 0;
}

bool InodeFlags::AppendOnly() const
{
    return (Bits & FS_APPEND_FL) != 0;
}

unsigned InodeFlags::Copied() const
{
    return Bits & CopiedFlags;
}

std::optional<InodeFlags> InodeFlagsOf(const FileDescriptor& file)
{
    // FUSE hands the question to the file system's server, and none of
    // those tried keeps flags; rclone takes five seconds to say so.
    if (IsOnFuse(file.get()))
        return std::nullopt;
    return AskedFlags(file);
}

bool SetCopiedInodeFlags(const FileDescriptor& file, InodeFlags flags)
{
    const std::optional<InodeFlags> own = AskedFlags(file);
    if (!own)
        return flags.Copied() == 0;
    const unsigned wanted = (own->Bits & ~CopiedFlags) | flags.Copied();
    if (wanted == own->Bits)
        return true;
    int bits = static_cast<int>(wanted);
    if (::ioctl(file.get(), FS_IOC_SETFLAGS, &bits) != 0)
        return false;
    const std::optional<InodeFlags> kept = AskedFlags(file);
    return kept && kept->Copied() == flags.Copied();
}

}  // namespace notaline
