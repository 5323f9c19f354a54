// SPDX-License-Identifier: MIT
#include "core/SaveComment.h"

#include "comment/CommentStore.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/GroupFolders.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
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

// A second thread takes on half of a group's files only where each half has
// this many: starting it costs about as much as staging a few small files.
constexpr std::size_t MinFilesPerThread = 8;

// Does `work(from, to)` for the indexes [0, count): the first half on a
// second thread where both halves have enough to do, the rest on this one.
// Without a second thread, this one does all.
template <typename Work>
void SplitInTwo(std::size_t count, const Work& work)
{
    const std::size_t half = count >= 2 * MinFilesPerThread ? count / 2 : 0;
    std::optional<std::jthread> helper;  // joined on return
    if (half > 0) {
        try {
            helper.emplace(work, 0, half);
        } catch (const std::system_error&) {
            work(0, half);
        }
    }
    work(half, count);
}

// Each file of a group holds two descriptors until its old file is closed
// (its new file's and the old file's), three with a backup, and the group
// one for each of its folders. The old files of a group are closed while the
// next group is staged, so two groups are open at a time: a group keeps to a
// quarter of the process's limit of open descriptors, an eighth with backups.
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
            staged_.emplace(CommentStore::StageComment(fileName, payload, folders, replaced));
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
        detachedLinks_ = !failure_ && staged_ && staged_->Source().st_nlink > 1;
    }

    // Removes what was staged and not committed, and closes the old file,
    // which frees it where it was replaced.
    void Release()
    {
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

// The file a save changes, the comment it gets and the segments it loses.
struct FileChange {
    const std::string& FileName;
    std::string_view Payload;
    CommentsReplaced Replaced;
};

// Files saved together: all staged, with their backup copies, on two
// threads; all flushed to disk at once; the backups named and their folders
// flushed; then each file put in its place, and the renames flushed.
class SaveGroup {
public:
    // Stages the saves of `changes` in the group and answers how many of them
    // it holds: all, or those before the first file that the group holds
    // already (named twice, or through a second link). Its second save must
    // start from the result of the first, so it and the files after it are
    // given up at once, leaving nothing behind, for the next group.
    std::size_t Stage(std::span<const FileChange> changes, const SaveOptions& options, std::optional<FileTime> keptDate)
    {
        saves_.resize(changes.size());
        SplitInTwo(changes.size(), [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                saves_[i].emplace(changes[i].FileName, changes[i].Payload, changes[i].Replaced, options, keptDate,
                                  folders_);
        });
        std::set<FileKey> keys;
        for (std::size_t i = 0; i < saves_.size(); ++i) {
            const std::optional<FileKey> key = saves_[i]->Key();
            if (key && !keys.insert(*key).second) {
                saves_.resize(i);
                break;
            }
        }
        return saves_.size();
    }

    // Puts every file in its place and tells `report` how each one's save
    // ended. The old files stay open until Release.
    void Finish(const SaveReport& report)
    {
        FlushStaged(Waiting(true));
        for (std::optional<FileSave>& save : saves_)
            save->NameBackup();
        FlushFolders(Backups());
        for (std::optional<FileSave>& save : saves_)
            save->Commit();
        FlushFolders(Waiting(false));
        for (const std::optional<FileSave>& save : saves_)
            save->Report(report);
    }

    // Closes the old files on two threads. Freeing a replaced file, at the
    // close of its last descriptor, costs the file system more than anything
    // else in the save of a small file. Every file is in its place by now and
    // its rename on disk: nothing is left whose order matters.
    void Release()
    {
        SplitInTwo(saves_.size(), [this](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                saves_[i]->Release();
        });
    }

private:
    // The files still on their way (after the commits, those committed),
    // with their backups when asked.
    std::vector<StagedReplacement*> Waiting(bool withBackups)
    {
        std::vector<StagedReplacement*> waiting;
        for (std::optional<FileSave>& save : saves_) {
            if (StagedReplacement* replacement = save->Staged())
                waiting.push_back(replacement);
            if (StagedReplacement* backup = withBackups ? save->Backup() : nullptr)
                waiting.push_back(backup);
        }
        return waiting;
    }

    std::vector<StagedReplacement*> Backups()
    {
        std::vector<StagedReplacement*> backups;
        for (std::optional<FileSave>& save : saves_)
            if (StagedReplacement* backup = save->Backup())
                backups.push_back(backup);
        return backups;
    }

    GroupFolders folders_;  // each folder opened and listed once for the group; outlives the saves
    std::vector<std::optional<FileSave>> saves_;  // each staged in its place, never moved
};

// Closes the old files of a finished group on a thread of its own, so that
// the next group is staged meanwhile. Without a thread, here.
std::jthread ReleaseMeanwhile(std::shared_ptr<SaveGroup> group)
{
    try {
        return std::jthread([group] { group->Release(); });
    } catch (const std::system_error&) {
        group->Release();
        return {};
    }
}

// The change of the file at an index of a many-file save.
using FileChangeAt = std::function<FileChange(std::size_t index)>;

void SaveInGroups(std::size_t count, const FileChangeAt& changeAt, const SaveOptions& options,
                  std::optional<FileTime> keptDate, const SaveReport& report)
{
    // A write beyond the file-size limit must fail, so that the save cleans
    // up and reports it, not kill the program half way.
    IgnoreFileSizeSignal();
    const std::size_t groupSize = FilesPerFlush(options.Backup);
    std::jthread releasing;  // closing the old files of the group before
    for (std::size_t next = 0; next < count;) {
        std::vector<FileChange> changes;
        for (std::size_t index = next; index < std::min(count, next + groupSize); ++index)
            changes.push_back(changeAt(index));
        auto group = std::make_shared<SaveGroup>();
        next += group->Stage(changes, options, keptDate);
        group->Finish(report);
        if (releasing.joinable())
            releasing.join();
        if (next == count)
            group->Release();
        else
            releasing = ReleaseMeanwhile(std::move(group));
    }
}

// The same comment for every file, in place of its first comment segment.
FileChangeAt SameComment(std::span<const std::string> fileNames, std::string_view payload)
{
    return [fileNames, payload](std::size_t index) {
        return FileChange{fileNames[index], payload, CommentsReplaced::First};
    };
}

}  // namespace

void SaveComment(CommentStore& store, const std::string& fileName, std::string_view payload, const SaveOptions& options)
{
    if (fileName.empty())
        return;
    std::exception_ptr failure;
    SaveInGroups(1, SameComment({&fileName, 1}, payload), options, store.LastReadModificationTime,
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
