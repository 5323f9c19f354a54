// SPDX-License-Identifier: MIT
#include "platform/FolderHandle.h"

#include "platform/Error.h"
#include "platform/FolderListing.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>

namespace notaline {

// Opens folders as descriptors held open, and reaches what lies in them relative to those
// descriptors. A named folder is opened by path, a listed one through its parent's descriptor and
// then compared with its listing entry. Both end in HandleOf, which records the folder's status or
// raises. StatusOf and OpenForReading look a name up in the held folder, or go by path when there
// is none.
const char* const ReplacedDuringWalk = "Another program replaced it during the walk";

namespace {

std::shared_ptr<const FolderHandle> HandleOf(FileDescriptor descriptor, std::string path)
{
    auto folder = std::make_shared<FolderHandle>();
    folder->Descriptor = std::move(descriptor);
    folder->Path = std::move(path);
    if (!folder->Descriptor.valid() || !folder->Descriptor.Status(folder->Status))
        throw CannotOpenFolder(folder->Path, errno);
    return folder;
}

}  // namespace

std::string PathIn(const FolderHandle& folder, const std::string& name)
{
    // The root already ends in a slash: "/" and "a" give "/a", while "/p" and "a" give "/p/a".
    return folder.Path.ends_with('/') ? folder.Path + name : folder.Path + '/' + name;
}

std::string FolderOfPath(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Path is built from Folder and Name, so both must be declared before it in the struct, and the
// folder must not be null.
FileInFolder::FileInFolder(std::shared_ptr<const FolderHandle> folder, std::string name)
    : Folder(std::move(folder)), Name(std::move(name)), Path(PathIn(*Folder, Name))
{
}

std::shared_ptr<const FolderHandle> OpenNamedFolder(const std::string& path)
{
    return HandleOf(FileDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), path);
}

std::shared_ptr<const FolderHandle> OpenListedFolder(const FolderHandle& parent, const FolderEntry& entry)
{
    std::string path = PathIn(parent, entry.Name);
    FileDescriptor descriptor(
        ::openat(parent.Descriptor.get(), entry.Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A link under the name answers ELOOP, and anything else not a folder
    // ENOTDIR: the entry is no longer the folder listed.
    if (!descriptor.valid() && (errno == ELOOP || errno == ENOTDIR))
        throw CannotOpenFolder(path, ReplacedDuringWalk);
    // A descriptor that failed for another reason goes in as well: HandleOf raises with errno, so
    // nothing that changes errno may come before this call.
    std::shared_ptr<const FolderHandle> folder = HandleOf(std::move(descriptor), std::move(path));
    // Checked on the open descriptor, so a later swap of the name cannot undo the answer. An inode
    // number is unique only within its device, hence both.
    if (folder->Status.st_dev != entry.Device || folder->Status.st_ino != entry.Inode)
        throw CannotOpenFolder(folder->Path, ReplacedDuringWalk);
    return folder;
}

std::optional<struct stat> StatusOf(const FileInFolder& file)
{
    if (!file.Folder)
        return StatusOf(file.Path);
    struct stat status {};
    if (::fstatat(file.Folder->Descriptor.get(), file.Name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

FileDescriptor OpenForReading(const FileInFolder& file, FileDescriptor::Waiting waiting)
{
    if (!file.Folder)
        return FileDescriptor::OpenForReading(file.Path, waiting);
    // Without O_NONBLOCK, opening a FIFO to read waits until something opens it for writing.
    const int blocking = waiting == FileDescriptor::Waiting::NonBlocking ? O_NONBLOCK : 0;
    return FileDescriptor(
        ::openat(file.Folder->Descriptor.get(), file.Name.c_str(), O_RDONLY | O_NOFOLLOW | blocking | O_CLOEXEC));
}

}  // namespace notaline
