// SPDX-License-Identifier: MIT
#include "save/GroupFolders.h"

#include "save/HiddenNames.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/xattr.h>

namespace notaline {
namespace {

// Only a folder without a default ACL is sure to pass none on; a file system
// without extended attributes has no ACLs either.
bool PassesOnAcl(int folder)
{
    // With size 0 fgetxattr gives the attribute's length and copies nothing. An error other than
    // ENODATA or ENOTSUP, such as EACCES, counts as passing an ACL on.
    return ::fgetxattr(folder, "system.posix_acl_default", nullptr, 0) >= 0 || (errno != ENODATA && errno != ENOTSUP);
}

}  // namespace

std::shared_ptr<const OpenFolder> GroupFolders::LookAt(FileDescriptor descriptor, const std::string& path)
{
    struct stat status {};
    if (!descriptor.valid() || !descriptor.Status(status))
        return nullptr;
    auto opened = std::make_shared<OpenFolder>();
    opened->Path = path;
    opened->Descriptor = std::move(descriptor);
    opened->Status = status;
    opened->PassesOnAcl = PassesOnAcl(opened->Descriptor.get());
    opened->Flags = InodeFlagsOf(opened->Descriptor).value_or(InodeFlags{});
    TidyAbandonedHiddenFiles(opened->Descriptor.get());
    return opened;
}

std::shared_ptr<const OpenFolder> GroupFolders::Open(const std::filesystem::path& path)
{
    // Held through the opening and the tidying as well, so a second thread asking for the same
    // folder waits and then finds the entry.
    const std::lock_guard lock(mutex_);
    std::shared_ptr<const OpenFolder>& folder = opened_[path.string()];
    // A failed open leaves null in the map, so the next call tries again and sets errno anew.
    if (!folder)
        folder = LookAt(FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), path.string());
    return folder;
}

std::shared_ptr<const OpenFolder> GroupFolders::Open(const FolderHandle& held)
{
    const std::lock_guard lock(mutex_);
    std::shared_ptr<const OpenFolder>& folder = held_[{held.Status.st_dev, held.Status.st_ino}];
    // The duplicate belongs to this entry, so it stays open after the walk closes its own
    // descriptor.
    if (!folder)
        folder = LookAt(FileDescriptor(::fcntl(held.Descriptor.get(), F_DUPFD_CLOEXEC, 0)), held.Path);
    return folder;
}

}  // namespace notaline
