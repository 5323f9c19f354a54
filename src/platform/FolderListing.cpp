// SPDX-License-Identifier: MIT
#include "platform/FolderListing.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace notaline {

namespace {

Error CannotOpenFolder(const std::string& path, int errnum)
{
    return Error("Cannot open folder \"" + AbsolutePath(path) + "\". " + SystemReason(errnum));
}

EntryKind KindOfMode(mode_t mode)
{
    return S_ISDIR(mode) ? EntryKind::Folder : S_ISREG(mode) ? EntryKind::File : EntryKind::Other;
}

// The kind of an entry that the listing did not name (some file systems
// leave the type out) or that is a link, looked up by its status.
EntryKind LookUpKind(int folder, const char* name)
{
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (!S_ISLNK(status.st_mode))
        return KindOfMode(status.st_mode);
    if (::fstatat(folder, name, &status, 0) != 0 || !S_ISREG(status.st_mode))
        return EntryKind::Other;
    return EntryKind::LinkToFile;
}

EntryKind KindOf(int folder, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        return LookUpKind(folder, entry.d_name);
    default:
        return EntryKind::Other;
    }
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw CannotOpenFolder(path, errno);
    // The stream owns the descriptor from here on and closes it.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(fd), ::closedir);
    if (!folder) {
        const int error = errno;
        FileDescriptor owned(fd);
        throw CannotOpenFolder(path, error);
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
        entries.push_back({std::string(name), KindOf(fd, *entry)});
    }
    if (errno != 0)
        throw CannotOpenFolder(path, errno);
    // std::string compares its characters as unsigned bytes.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
    return entries;
}

}  // namespace notaline
