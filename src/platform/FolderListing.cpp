// SPDX-License-Identifier: MIT
#include "platform/FolderListing.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace notaline {

namespace {

// The entry as its status shows it, a link looked through once; Other when
// it cannot be looked at (gone since the listing).
FolderEntry EntryOf(int folder, const char* name)
{
    FolderEntry entry{name, EntryKind::Other};
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return entry;
    if (S_ISDIR(status.st_mode)) {
        entry.Kind = EntryKind::Folder;
        entry.Device = status.st_dev;
        entry.Inode = status.st_ino;
    } else if (S_ISREG(status.st_mode)) {
        entry.Kind = EntryKind::File;
    } else if (S_ISLNK(status.st_mode) && ::fstatat(folder, name, &status, 0) == 0 && S_ISREG(status.st_mode)) {
        entry.Kind = EntryKind::LinkToFile;
    }
    return entry;
}

// A regular file is taken by the listing's word; a folder's status is looked
// up for the check of its open, and a link's, or an entry whose kind the
// file system left out, to learn what it is.
FolderEntry ListedEntry(int folder, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return {entry.d_name, EntryKind::File};
    case DT_DIR:
    case DT_LNK:
    case DT_UNKNOWN:
        return EntryOf(folder, entry.d_name);
    default:
        return {entry.d_name, EntryKind::Other};
    }
}

}  // namespace

std::vector<FolderEntry> ListFolder(const FolderHandle& handle)
{
    // The listing reads through a descriptor of its own, opened on the same
    // folder (".", no name looked up again), because the stream closes it.
    const int fd = ::openat(handle.Descriptor.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw CannotOpenFolder(handle.Path, errno);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(fd), ::closedir);
    if (!folder) {
        const int error = errno;
        FileDescriptor owned(fd);
        throw CannotOpenFolder(handle.Path, error);
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        entries.push_back(ListedEntry(fd, *entry));
    }
    if (errno != 0)
        throw CannotOpenFolder(handle.Path, errno);
    // std::string compares its characters as unsigned bytes.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
    return entries;
}

}  // namespace notaline
