// SPDX-License-Identifier: MIT
#pragma once

#include "formats/CommentRead.h"
#include "formats/RewritePlan.h"
#include "platform/Error.h"
#include "save/GroupFolders.h"
#include "save/SavePhotos.h"
#include "save/StagedReplacement.h"

#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

namespace notaline {

// Writes a file's new content beside it, with every check it needs.
using StageContent = std::function<StagedReplacement(GroupFolders& folders)>;

// The file a save changes, the comment it gets and the segments it loses.
struct FileChange {
    FileInFolder File;
    std::string_view Payload;
    CommentsReplaced Replaced;
    MoreEdits More = {};         // edits besides the comment's
    bool ContainerPlan = false;  // More plans every edit of a photo that is no JPEG

    StageContent Stage() const;
};

// Which file a name stood for when it was read, links followed.
using FileKey = std::pair<dev_t, ino_t>;

// One file's way through a save. Once made, it has staged the new content,
// with its final mode, and the backup copy when asked. A failure at any step
// ends the file's way there and is kept for its report; the file itself is
// then left as it was, attributes included.
class OneFileSave {
public:
    // `keptDate` is the time keep-date gives the file; without one, the
    // file's own.
    OneFileSave(const FileInFolder& file, const StageContent& stage, const SaveOptions& options,
                std::optional<FileTime> keptDate, GroupFolders& folders);

    // Which file the name stood for when it was read: none where the save
    // failed before.
    std::optional<FileKey> Key() const;

    // The new content while it is on its way into the file's place.
    StagedReplacement* Staged() { return staged_ && !failure_ ? &*staged_ : nullptr; }
    // The backup copy while it is on its way to its name.
    StagedReplacement* Backup() { return backup_ && !failure_ ? &*backup_ : nullptr; }

    // Names the backup copy. A backup that another save made meanwhile is
    // kept as the oldest one; any other failure stops this file's save.
    void NameBackup();

    // Puts the new content in the file's place.
    void Commit();
    // After the flush of the folders: drops the old file, or puts it back
    // for a writer that came late (StagedReplacement::Settle).
    void Settle();

    // Removes what was staged and not committed, and closes the old file,
    // which frees it where it was replaced.
    void Release();

    // Tells `report` how the save ended, and `notices` what a saved file's
    // file system did not keep, where that file system has not been named
    // for it before in this run.
    void Report(const SaveReport& report, const NoticeReport& notices) const;

private:
    template <typename Step>
    void Try(Step step);

    std::string fileName_;  // as the report names it
    std::optional<StagedReplacement> staged_;
    std::optional<StagedReplacement> backup_;
    std::exception_ptr failure_;
    bool detachedLinks_ = false;
    bool backupKept_ = false;  // a backup was asked for, and one made before holds its name
};

// Puts the staged files of `saves` in their places, the steps from the flush
// on: all flushed to disk at once; the backups named and their folders
// flushed; then each file put in its place, and the renames flushed. Then
// tells `report` how each one's save ended. The old files stay open.
void PutInPlace(std::span<OneFileSave* const> saves, const SaveReport& report, const NoticeReport& notices);

// `error` as it names `path` and the system's reason: the stream errors name
// neither. An error without a system reason (another program's change)
// stays as it is.
Error WithSystemReason(const Error& error, const std::string& path);

}  // namespace notaline
