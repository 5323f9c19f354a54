// SPDX-License-Identifier: MIT
#include "save/GroupFlush.h"

#include "platform/FileSystemLacks.h"
#include "platform/MountType.h"
#include "save/StagedReplacement.h"

#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include <unistd.h>

namespace notaline {
namespace {

// Flushes what was written through each descriptor: a file system that holds
// one of them flushes that one alone (fsync), one that holds several is
// flushed as a whole, once (syncfs), or where it cannot be, file by file.
// On FUSE syncfs flushes nothing, and says nothing of it: the kernel asks
// the daemon to flush the file system, exfat-fuse and ntfs-3g answer that
// they cannot, and syncfs returns 0 all the same. Each file is flushed
// there, whose fsync the daemon does carry out. The file system's own
// answer tells FUSE (statfs): a device number may have served another file
// system earlier in the run.
// Answers, for each descriptor, the reason its flush failed, or 0.
std::vector<int> FlushByFileSystem(std::span<const Flushable> items)
{
    std::map<dev_t, std::vector<std::size_t>> byDevice;
    for (std::size_t i = 0; i < items.size(); ++i)
        byDevice[items[i].Device].push_back(i);

    std::vector<int> failures(items.size());
    for (const auto& [device, members] : byDevice) {
        if (members.size() > 1 && !Lacks(device, SaveStep::GroupFlush) && !IsOnFuse(items[members.front()].Fd)) {
            const int failure = ::syncfs(items[members.front()].Fd) == 0 ? 0 : errno;
            if (failure == 0 || !RememberIfLacking(device, SaveStep::GroupFlush, failure)) {
                for (std::size_t i : members)
                    failures[i] = failure;
                continue;
            }
        }
        // A file system that cannot flush a file (some FUSE ones answer
        // EINVAL or ENOSYS) gives no way to know that it is on disk: that
        // counts as a failed flush, never as a done one.
        for (std::size_t i : members)
            failures[i] = ::fsync(items[i].Fd) == 0 ? 0 : errno;
    }
    return failures;
}

}  // namespace

void FlushStaged(std::span<StagedReplacement* const> staged)
{
    std::vector<Flushable> files;
    for (const StagedReplacement* replacement : staged) {
        replacement->Unmark();
        files.push_back(replacement->FileOnDisk());
    }
    const std::vector<int> failures = FlushByFileSystem(files);
    for (std::size_t i = 0; i < staged.size(); ++i)
        staged[i]->MarkFlushed(failures[i]);
}

void FlushFolders(std::span<StagedReplacement* const> committed)
{
    std::map<std::pair<dev_t, ino_t>, Flushable> folders;
    for (const StagedReplacement* replacement : committed)
        folders.try_emplace(replacement->FolderIdentity(), replacement->FolderOnDisk());
    std::vector<Flushable> distinct;
    for (const auto& [identity, folder] : folders)
        distinct.push_back(folder);
    // The renames have happened: after a crash each folder holds either the
    // old file or the new one, both whole. Some file systems refuse to flush
    // a folder, and a save that has taken place must not be reported as
    // failed, so the outcome is not looked at.
    (void)FlushByFileSystem(distinct);
}

}  // namespace notaline
