// SPDX-License-Identifier: MIT
#include "platform/GroupFolders.h"

#include "platform/HiddenNames.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/xattr.h>

namespace notaline {
namespace {

// Only a folder without a default ACL is sure to pass none on; a file system
// without extended attributes has no ACLs either.
bool PassesOnAcl(int folder)
{
    return ::fgetxattr(folder, "system.posix_acl_default", nullptr, 0) >= 0 || (errno != ENODATA && errno != ENOTSUP);
}

}  // namespace

std::shared_ptr<const OpenFolder> GroupFolders::Open(const std::filesystem::path& path)
{
    const std::lock_guard lock(mutex_);
    std::shared_ptr<const OpenFolder>& folder = opened_[path.string()];
    if (folder)
        return folder;
    auto opened = std::make_shared<OpenFolder>();
    opened->Descriptor = FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened->Descriptor.valid() || !opened->Descriptor.Status(opened->Status)) {
        const int reason = errno;
        opened_.erase(path.string());
        errno = reason;
        return nullptr;
    }
    opened->PassesOnAcl = PassesOnAcl(opened->Descriptor.get());
    RemoveAbandonedTempFiles(opened->Descriptor.get());
    folder = std::move(opened);
    return folder;
}

}  // namespace notaline
