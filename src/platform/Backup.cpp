// SPDX-License-Identifier: MIT
#include "platform/Backup.h"

#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/LinkTarget.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

#include <sys/stat.h>

namespace notaline {

std::optional<StagedReplacement> StageBackup(const std::string& path, const std::string& backupPath,
                                             GroupFolders& folders)
{
    try {
        // The oldest backup is kept. An empty file is none: a save killed
        // while it held the name for its backup leaves one, and the backup
        // takes its place.
        struct stat existing {};
        if (::lstat(backupPath.c_str(), &existing) == 0) {
            if (!S_ISREG(existing.st_mode) || existing.st_size != 0)
                return std::nullopt;
        } else if (errno != ENOENT) {
            throw CannotCreateFile(backupPath, errno);
        }
        const FileDescriptor source = FileDescriptor::OpenForReading(path, FileDescriptor::Waiting::NonBlocking);
        struct stat status {};
        if (!source.valid() || !source.Status(status))
            throw CannotOpenFile(path, errno);
        if (!S_ISREG(status.st_mode))
            throw CannotOpenFile(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

        StagedReplacement backup(backupPath, std::nullopt, folders, 0600);
        const auto writable = static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(status.st_mode & 07777), false));
        backup.TakeLikenessOf(TargetOf(path), status, writable);
        backup.CopyFrom(source, 0, static_cast<std::uint64_t>(status.st_size));
        backup.KeepModificationTime();
        return backup;
    } catch (const Error& error) {
        // The stream errors name neither the backup nor the reason.
        if (error.Code() == 0 || !std::string_view(error.what()).starts_with("Stream"))
            throw;
        throw CannotCreateFile(backupPath, error.Code());
    }
}

}  // namespace notaline
