// SPDX-License-Identifier: MIT
#include "save/Backup.h"

#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderHandle.h"
#include "platform/InodeFlags.h"
#include "save/FlagRule.h"
#include "save/WholeJpeg.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace notaline {

namespace {

// What other than a backup holds a backup's name, as the refusal says it.
std::string WhatHolds(const struct stat& existing)
{
    if (S_ISDIR(existing.st_mode))
        return "a folder";
    if (S_ISLNK(existing.st_mode))
        return "a symbolic link";
    if (S_ISFIFO(existing.st_mode))
        return "a pipe";
    if (S_ISSOCK(existing.st_mode))
        return "a socket";
    if (!S_ISREG(existing.st_mode))
        return "a device";
    return "another user's file";
}

// Whether the regular file `backup` (non-empty, of the photo's owner) is a
// backup that a power cut left damaged: not a whole JPEG (WholeJpeg.h)
// where the photo, open as `photo`, is one. A photo that was never whole
// (one its camera cut short) has backups alike.
bool IsDamaged(const FileInFolder& backup, const FileDescriptor& photo)
{
    const FileDescriptor file = backup.Folder
                                    ? FileDescriptor::OpenEntryForReading(backup.Folder->Descriptor.get(), backup.Name)
                                    : FileDescriptor::OpenForReading(backup.Path, FileDescriptor::Waiting::NonBlocking);
    if (!file.valid())
        throw CannotCreateFile(backup.Path, errno);
    return !IsWholeJpeg(file) && IsWholeJpeg(photo);
}

// Whether a backup already holds the name, which the oldest backup keeps: a
// regular file of the photo's owner, `owner`. An empty one is none: a save
// killed while it held the name for its backup leaves one, and the backup
// takes its place. Anything else under the name (a folder, a link, a pipe,
// another user's file) is no backup, and the save must not go on as if it
// had one: ErrorKind::BackupNameTaken. Nor must it with a backup that is
// not a whole JPEG: what a power cut left of a backup whose content never
// reached the disk, or a file of the user's under that name. Neither is the
// old photo, and neither is removed on a guess: the user decides.
bool HoldsBackup(const FileInFolder& backup, uid_t owner, const FileDescriptor& photo)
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
    if (!S_ISREG(existing.st_mode) || existing.st_uid != owner)
        throw Error(ErrorKind::BackupNameTaken, backup.Path, 0, WhatHolds(existing));
    if (existing.st_size == 0)
        return false;
    if (IsDamaged(backup, photo))
        throw Error(ErrorKind::BackupNameTaken, backup.Path, 0, "a damaged backup, not a whole JPEG");
    return true;
}

}  // namespace

std::optional<StagedReplacement> StageBackup(const FileInFolder& photo, GroupFolders& folders)
{
    const FileInFolder backupFile =
        photo.Folder ? FileInFolder(photo.Folder, photo.Name + ".bak") : FileInFolder(photo.Path + ".bak");
    const std::string& backupPath = backupFile.Path;
    try {
        const FileDescriptor source = OpenForReading(photo, FileDescriptor::Waiting::NonBlocking);
        struct stat status {};
        if (!source.valid() || !source.Status(status))
            throw CannotOpenFile(photo.Path, errno);
        if (!S_ISREG(status.st_mode))
            throw CannotOpenFile(photo.Path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        // The photo's flags are looked at before the backup is made: a save
        // they forbid makes nothing at all.
        RequirePhotoAllowsSave(InodeFlagsOf(source), photo.Path);
        if (HoldsBackup(backupFile, status.st_uid, source))
            return std::nullopt;

        StagedReplacement backup(backupFile, std::nullopt, folders, 0600);
        const auto writable = static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(status.st_mode & 07777), false));
        // A photo found in a folder held open is copied from what was opened.
        backup.TakeLikenessOf(source, status, writable);
        backup.CopyFrom(source, 0, static_cast<std::uint64_t>(status.st_size));
        backup.ContentWritten();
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
