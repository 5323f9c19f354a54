// SPDX-License-Identifier: MIT
// The save, the one way in which the programs write a file. Its steps, in
// order, and where each is done:
//  1. The folders of the saves are opened and listed (save/GroupFolders).
//  2. With Backup, a copy of the old file is staged first (save/Backup).
//  3. The old file is read and checked, and the new content is written
//     (save/CommentRewrite, from the plan of comment/RewritePlan; SaveOwnFile below) into a new file
//     beside the file a link leads to (platform/LinkTarget), after the check
//     that the user could have written the file in place
//     (platform/WritePermission). The new file is unnamed, or hidden where
//     the file system has no unnamed files, and hidden files that killed
//     saves left are removed (save/NewFile, save/HiddenNames).
//  4. The new file takes the old one's owner, group, ACL, extended
//     attributes and mode (save/Inheritance, platform/ExtendedAttributes),
//     and the date and read-only state asked for (save/OneFileSave).
//  5. The old file stays open under a read lease, which tells of writers
//     (save/ReadLease).
//  6. The new files and backups are flushed to disk, once per file system
//     for a group (save/GroupFlush).
//  7. Each backup takes its name, which must be free, and its folder is
//     flushed (save/StagedReplacement, save/NewFile).
//  8. Each new file is renamed over its old file, unless the old one changed
//     or a writer opened it meanwhile (save/StagedReplacement), and the
//     folders are flushed (save/GroupFlush).
// A save of many files does these steps a group of files at a time
// (save/SaveInBatches); a single file goes through them alone (SaveOneFile).
#include "save/SavePhotos.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystemLacks.h"
#include "save/GroupFolders.h"
#include "save/OneFileSave.h"
#include "save/SaveInBatches.h"
#include "save/StagedReplacement.h"

#include <cerrno>
#include <exception>
#include <optional>

#include <sys/stat.h>

namespace notaline {

namespace {

// Saves one file on its own: no group, no second thread, nothing learnt of
// its file system kept for later saves. Answers what its file system did not
// keep and whether it detached hard links, as SavePhoto says.
PhotoSaved SaveOneFile(const std::string& fileName, const StageContent& stage, const SaveOptions& options,
                       std::optional<FileTime> keptDate)
{
    // One file has nothing to learn for the next: it asks its file system
    // afresh, which costs a refused call at most, where a file system that
    // took the place of an earlier one since would otherwise be taken for it.
    ForgetLacks();
    GroupFolders folders;
    OneFileSave save(fileName, stage, options, keptDate, folders);
    OneFileSave* const saves[] = {&save};
    std::exception_ptr failure;
    PhotoSaved saved;
    PutInPlace(
        saves,
        [&](const std::string&, std::exception_ptr ended, bool detachedLinks) {
            failure = ended;
            saved.DetachedLinks = detachedLinks;
        },
        [&saved](const std::string&, SaveNotice notice) { saved.Notices.push_back(notice); });
    if (failure)
        std::rethrow_exception(failure);
    return saved;
}

// The same comment for every file, in place of its first comment segment.
FileChangeAt SameComment(std::span<const std::string> fileNames, std::string_view payload)
{
    return [fileNames, payload](std::size_t index) {
        return FileChange{fileNames[index], payload, CommentsReplaced::First};
    };
}

}  // namespace

PhotoSaved SavePhoto(const std::string& fileName, std::string_view payload, const SaveOptions& options,
                     std::optional<FileTime> keptDate, const MoreEdits& more)
{
    if (fileName.empty())
        return {};
    // A write beyond the file-size limit must fail, so that the save cleans
    // up and reports it, not kill the program half way.
    IgnoreFileSizeSignal();
    const FileChange change{fileName, payload, CommentsReplaced::First, more};
    return SaveOneFile(fileName, change.Stage(), options, keptDate);
}

void SavePhotos(std::span<const std::string> fileNames, std::string_view payload, const SaveOptions& options,
                const SaveReport& report, const NoticeReport& notices)
{
    SaveInBatches(fileNames.size(), SameComment(fileNames, payload), options, report, notices);
}

void SavePhotos(std::span<const CommentChange> changes, const SaveOptions& options, const SaveReport& report,
                const NoticeReport& notices)
{
    const FileChangeAt changeAt = [changes](std::size_t index) {
        const CommentChange& change = changes[index];
        return FileChange{change.File, change.Payload, change.Replaced, change.More, change.ContainerPlan};
    };
    SaveInBatches(changes.size(), changeAt, options, report, notices);
}

void SaveOwnFile(const std::string& path, std::string_view content, mode_t newFileMode)
{
    const StageContent whole = [&](GroupFolders& folders) {
        const std::optional<struct stat> current = StatusOf(path);
        if (!current && errno != ENOENT)
            throw CannotCreateFile(path, errno);
        StagedReplacement replacement(path, current, folders, newFileMode);
        replacement.Write(content);
        return replacement;
    };
    try {
        (void)SaveOneFile(path, whole, {}, std::nullopt);  // the program's own files ask for no date or mode
    } catch (const Error& error) {
        throw WithSystemReason(error, path);
    }
}

}  // namespace notaline
