// SPDX-License-Identifier: MIT
#include "core/SaveComment.h"

#include "complib/JPEG_Utils.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/GroupFolders.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace notaline {

namespace {

// The most files whose new contents wait for one flush together; beyond
// this, a flush shared by more files saves little.
constexpr std::size_t MaxFilesPerFlush = 1000;

// Each file of a group holds three descriptors until its group is done (its
// folder's, its new file's and the old file's), five with a backup; a group
// keeps to a quarter of the process's limit of open descriptors, an eighth
// with backups.
std::size_t FilesPerFlush(bool backups)
{
    const std::optional<std::size_t> limit = OpenFileLimit();
    if (!limit)
        return MaxFilesPerFlush;
    return std::clamp<std::size_t>(*limit / (backups ? 8 : 4), 1, MaxFilesPerFlush);
}

mode_t ModeWithReadOnly(mode_t mode, bool readOnly)
{
    return static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(mode & 07777), readOnly));
}

using FileKey = std::pair<dev_t, ino_t>;

// One file's way through a save. Once made, it has staged the new content,
// with its final mode, and the backup copy when asked. A failure at any step
// ends the file's way there and is kept for its report; the file itself is
// then left as it was, attributes included.
class FileSave {
public:
    // `keptDate` is the time keep-date gives the file; without one, the
    // file's own.
    FileSave(const std::string& fileName, std::string_view payload, CommentsReplaced replaced,
             const SaveOptions& options, std::optional<FileTime> keptDate, GroupFolders& folders)
        : fileName_(fileName)
    {
        Try([&] {
            // The backup first: where space runs short, it is the one the
            // user asked to be sure of, and the message names it.
            if (options.Backup)
                backup_ = StageBackup(fileName, fileName + ".bak", folders);
            staged_.emplace(JPEG_Utils::StageComment(fileName, payload, folders, replaced));
            if (backup_ && !SameVersion(backup_->Source(), staged_->Source()))
                throw CannotCreateFile(fileName, ChangedDuringSave);
            if (options.KeepDate)
                staged_->KeepModificationTime(keptDate);
            if (options.ReadOnly)
                staged_->SetMode(ModeWithReadOnly(staged_->Mode(), *options.ReadOnly));
        });
    }

    // Which file the name stood for when it was read, links followed.
    std::optional<FileKey> Key() const
    {
        if (!staged_)
            return std::nullopt;
        return FileKey{staged_->Source().st_dev, staged_->Source().st_ino};
    }

    // The new content while it is on its way into the file's place.
    StagedReplacement* Staged() { return staged_ && !failure_ ? &*staged_ : nullptr; }
    // The backup copy while it is on its way to its name.
    StagedReplacement* Backup() { return backup_ && !failure_ ? &*backup_ : nullptr; }

    // Names the backup copy. A backup that another save made meanwhile is
    // kept as the oldest one; any other failure stops this file's save.
    void NameBackup()
    {
        if (StagedReplacement* backup = Backup())
            Try([backup] {
                try {
                    backup->Commit();
                } catch (const Error& error) {
                    if (error.Code() != EEXIST)
                        throw;
                }
            });
    }

    void Commit()
    {
        if (StagedReplacement* staged = Staged())
            Try([staged] { staged->Commit(); });
    }

    // Removes what was staged and not committed, and closes the old file,
    // which frees it where it was replaced.
    void Release()
    {
        detachedLinks_ = !failure_ && staged_ && staged_->Source().st_nlink > 1;
        backup_.reset();
        staged_.reset();
    }

    // Tells `report` how the save ended.
    void Report(const SaveReport& report) const { report(fileName_, failure_, detachedLinks_); }

private:
    template <typename Step>
    void Try(Step step)
    {
        try {
            step();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    const std::string& fileName_;
    std::optional<StagedReplacement> staged_;
    std::optional<StagedReplacement> backup_;
    std::exception_ptr failure_;
    bool detachedLinks_ = false;
};

// Files saved together: each staged in turn, with its backup copy; all
// flushed to disk at once; the backups named and their folders flushed; then
// each file put in its place.
class SaveGroup {
public:
    std::size_t Size() const { return saves_.size(); }

    // Stages the file's save in the group. A file named twice, or through a
    // second link, must not be in a group twice: its second save starts from
    // the result of the first. Such a save is given up at once, leaving
    // nothing behind, and the answer is false.
    bool Add(const std::string& fileName, std::string_view payload, CommentsReplaced replaced,
             const SaveOptions& options, std::optional<FileTime> keptDate)
    {
        FileSave& save = saves_.emplace_back(fileName, payload, replaced, options, keptDate, folders_);
        const std::optional<FileKey> key = save.Key();
        if (key && !keys_.insert(*key).second) {
            saves_.pop_back();
            return false;
        }
        return true;
    }

    void Finish(const SaveReport& report)
    {
        FlushStaged(Waiting(true));
        for (FileSave& save : saves_)
            save.NameBackup();
        FlushFolders(Backups());
        for (FileSave& save : saves_)
            save.Commit();
        FlushFolders(Waiting(false));
        ReleaseAll();
        for (const FileSave& save : saves_)
            save.Report(report);
        saves_.clear();
        keys_.clear();
        folders_ = {};
    }

private:
    // Freeing a replaced file, at the close of its last descriptor, costs the
    // file system more than anything else in the save of a small file, so
    // half of the group is released on a second core. Every file is in its
    // place by now and its rename on disk: nothing is left whose order
    // matters. Without a second thread, one does all.
    void ReleaseAll()
    {
        const auto half = saves_.begin() + static_cast<std::ptrdiff_t>(saves_.size() / 2);
        std::optional<std::jthread> helper;  // joined before the reports
        if (half != saves_.begin()) {
            try {
                helper.emplace([this, half] { std::for_each(saves_.begin(), half, std::mem_fn(&FileSave::Release)); });
            } catch (const std::system_error&) {
                std::for_each(saves_.begin(), half, std::mem_fn(&FileSave::Release));
            }
        }
        std::for_each(half, saves_.end(), std::mem_fn(&FileSave::Release));
    }

    // The files still on their way (after the commits, those committed),
    // with their backups when asked.
    std::vector<StagedReplacement*> Waiting(bool withBackups)
    {
        std::vector<StagedReplacement*> waiting;
        for (FileSave& save : saves_) {
            if (StagedReplacement* replacement = save.Staged())
                waiting.push_back(replacement);
            if (StagedReplacement* backup = withBackups ? save.Backup() : nullptr)
                waiting.push_back(backup);
        }
        return waiting;
    }

    std::vector<StagedReplacement*> Backups()
    {
        std::vector<StagedReplacement*> backups;
        for (FileSave& save : saves_)
            if (StagedReplacement* backup = save.Backup())
                backups.push_back(backup);
        return backups;
    }

    std::deque<FileSave> saves_;  // a deque: a save stays where it was made
    std::set<FileKey> keys_;
    GroupFolders folders_;  // each folder's hidden names, listed once for the group
};

// The file a save changes, the comment it gets and the segments it loses.
struct FileChange {
    const std::string& FileName;
    std::string_view Payload;
    CommentsReplaced Replaced;
};

// The change of the file at an index of a many-file save.
using FileChangeAt = std::function<FileChange(std::size_t index)>;

void SaveInGroups(std::size_t count, const FileChangeAt& changeAt, const SaveOptions& options,
                  std::optional<FileTime> keptDate, const SaveReport& report)
{
    // A write beyond the file-size limit must fail, so that the save cleans
    // up and reports it, not kill the program half way.
    IgnoreFileSizeSignal();
    const std::size_t groupSize = FilesPerFlush(options.Backup);
    SaveGroup group;
    for (std::size_t index = 0; index < count; ++index) {
        const FileChange change = changeAt(index);
        if (group.Size() == groupSize)
            group.Finish(report);
        if (!group.Add(change.FileName, change.Payload, change.Replaced, options, keptDate)) {
            group.Finish(report);
            group.Add(change.FileName, change.Payload, change.Replaced, options, keptDate);
        }
    }
    group.Finish(report);
}

// The same comment for every file, in place of its first comment segment.
FileChangeAt SameComment(std::span<const std::string> fileNames, std::string_view payload)
{
    return [fileNames, payload](std::size_t index) {
        return FileChange{fileNames[index], payload, CommentsReplaced::First};
    };
}

}  // namespace

void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload, const SaveOptions& options)
{
    if (fileName.empty())
        return;
    std::exception_ptr failure;
    SaveInGroups(1, SameComment({&fileName, 1}, payload), options, store.LastReadCreationTime,
                 [&failure](const std::string&, std::exception_ptr ended, bool) { failure = ended; });
    if (failure)
        std::rethrow_exception(failure);
}

void SaveComments(std::span<const std::string> fileNames, std::string_view payload, const SaveOptions& options,
                  const SaveReport& report)
{
    SaveInGroups(fileNames.size(), SameComment(fileNames, payload), options, std::nullopt, report);
}

void SaveComments(std::span<const CommentChange> changes, const SaveOptions& options, const SaveReport& report)
{
    const FileChangeAt changeAt = [changes](std::size_t index) {
        const CommentChange& change = changes[index];
        return FileChange{change.FileName, change.Payload, change.Replaced};
    };
    SaveInGroups(changes.size(), changeAt, options, std::nullopt, report);
}

}  // namespace notaline
