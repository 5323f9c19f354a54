// SPDX-License-Identifier: MIT
#include "save/Backup.h"

#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"
#include "platform/LinkTarget.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace notaline {

namespace {

// Whether a backup already holds the name, which the oldest backup keeps. A
// link that leads nowhere holds it too. An empty file is none: a save killed
// while it held the name for its backup leaves one, and the backup takes its
// place.
bool HoldsBackup(const FileInFolder& backup)
{
    struct stat existing {};
    const bool taken =
        backup.Folder
            ? ::fstatat(backup.Folder->Descriptor.get(), backup.Name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0
            : ::lstat(backup.Path.c_str(), &existing) == 0;
    if (!taken) {
        if (errno != ENOENT)
            throw CannotCreateFile(backup.Path, errno);
        return false;
    }
    return !S_ISREG(existing.st_mode) || existing.st_size != 0;
}

}  // namespace

std::optional<StagedReplacement> StageBackup(const FileInFolder& photo, GroupFolders& folders)
{
    const FileInFolder backupFile =
        photo.Folder ? FileInFolder(photo.Folder, photo.Name + ".bak") : FileInFolder(photo.Path + ".bak");
    const std::string& backupPath = backupFile.Path;
    try {
        if (HoldsBackup(backupFile))
            return std::nullopt;
        const FileDescriptor source = OpenForReading(photo, FileDescriptor::Waiting::NonBlocking);
        struct stat status {};
        if (!source.valid() || !source.Status(status))
            throw CannotOpenFile(photo.Path, errno);
        if (!S_ISREG(status.st_mode))
            throw CannotOpenFile(photo.Path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

        StagedReplacement backup(backupFile, std::nullopt, folders, 0600);
        const auto writable = static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(status.st_mode & 07777), false));
        // A photo found in a folder held open is copied from what was opened.
        backup.TakeLikenessOf(photo.Folder ? PathOfOpenFile(source) : TargetOf(photo.Path).string(), status, writable);
        backup.CopyFrom(source, 0, static_cast<std::uint64_t>(status.st_size));
        backup.KeepModificationTime();
        return backup;
    } catch (const Error& error) {
        // The stream errors name neither the backup nor the reason.
        const bool stream = error.Kind() == ErrorKind::ReadFailed || error.Kind() == ErrorKind::WriteFailed;
        if (error.Code() == 0 || !stream)
            throw;
        throw CannotCreateFile(backupPath, error.Code());
    }
}

}  // namespace notaline
