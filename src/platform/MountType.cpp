// SPDX-License-Identifier: MIT
#include "platform/MountType.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <linux/magic.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

namespace notaline {
namespace {

// Reads the type of `device` from the kernel's list of the process's mounts:
// each line holds "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS... - TYPE SOURCE
// SUPEROPTIONS".
std::string ReadMountType(dev_t device)
{
    std::FILE* const mounts = std::fopen("/proc/self/mountinfo", "re");
    if (mounts == nullptr)
        return {};
    std::string type;
    char line[4096];
    while (type.empty() && std::fgets(line, sizeof line, mounts) != nullptr) {
        unsigned major = 0;
        unsigned minor = 0;
        if (std::sscanf(line, "%*u %*u %u:%u", &major, &minor) != 2 || ::makedev(major, minor) != device)
            continue;
        const char* const separator = std::strstr(line, " - ");
        char found[256] = "";
        if (separator != nullptr && std::sscanf(separator + 3, "%255s", found) == 1)
            type = found;
    }
    (void)std::fclose(mounts);  // a list only read has nothing to lose at its close
    return type;
}

// The type of the file system mounted as `device` ("ext4", "fuseblk",
// "fuse.sshfs"…); empty when it cannot be told.
std::string MountTypeOf(dev_t device)
{
    static std::mutex mutex;
    static std::map<dev_t, std::string> known;
    const std::lock_guard lock(mutex);
    const auto found = known.find(device);
    if (found != known.end())
        return found->second;
    return known[device] = ReadMountType(device);
}

}  // namespace

bool IsFuseFat(dev_t device)
{
    // FUSE file systems have devices of no disk (major 0): others need no look.
    return ::major(device) == 0 && MountTypeOf(device) == "fuse.fusefat";
}

bool IsOnFuse(int fd)
{
    struct statfs fileSystem {};
    return ::fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == FUSE_SUPER_MAGIC;
}

}  // namespace notaline
