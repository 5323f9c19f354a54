// SPDX-License-Identifier: MIT
// The entries of the save; its steps are written out in save/AtomicSave.h.
// A save of many files does them a group of files at a time
// (save/SaveInBatches); a single file goes through them alone (SaveOneFile).
#include "save/SavePhotos.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FileSystemLacks.h"
#include "save/AtomicSave.h"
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
