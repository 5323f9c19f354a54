// SPDX-License-Identifier: MIT
#include "platform/GroupFlush.h"

#include "platform/StagedReplacement.h"

#include <map>
#include <utility>
#include <vector>

#include <unistd.h>

namespace notaline {
namespace {

// Flushes what was written through each descriptor: a file system that holds
// one of them flushes that one alone (fsync), one that holds several is
// flushed as a whole, once (syncfs). Answers, for each descriptor, whether
// its flush succeeded.
std::vector<bool> FlushByFileSystem(std::span<const Flushable> items)
{
    std::map<dev_t, std::vector<std::size_t>> byDevice;
    for (std::size_t i = 0; i < items.size(); ++i)
        byDevice[items[i].Device].push_back(i);

    std::vector<bool> flushed(items.size());
    for (const auto& [device, members] : byDevice) {
        const int fd = items[members.front()].Fd;
        const bool done = (members.size() == 1 ? ::fsync(fd) : ::syncfs(fd)) == 0;
        for (std::size_t i : members)
            flushed[i] = done;
    }
    return flushed;
}

}  // namespace

void FlushStaged(std::span<StagedReplacement* const> staged)
{
    std::vector<Flushable> files;
    for (const StagedReplacement* replacement : staged)
        files.push_back(replacement->FileOnDisk());
    const std::vector<bool> flushed = FlushByFileSystem(files);
    for (std::size_t i = 0; i < staged.size(); ++i)
        staged[i]->MarkFlushed(flushed[i]);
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
