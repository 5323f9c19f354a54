// SPDX-License-Identifier: MIT
// The save, the one way in which the programs write a file. Its steps, in
// order, and where each is done:
//  1. The folders of the saves are opened and listed (platform/GroupFolders).
//  2. With Backup, a copy of the old file is staged first (platform/Backup).
//  3. The old file is read and checked, and the new content is written
//     (comment/CommentStore StageComment; SaveWholeFile below) into a new file
//     beside the file a link leads to (platform/LinkTarget), after the check
//     that the user could have written the file in place
//     (platform/WritePermission). The new file is unnamed, or hidden where
//     the file system has no unnamed files, and hidden files that killed
//     saves left are removed (platform/NewFile, platform/HiddenNames).
//  4. The new file takes the old one's owner, group, ACL, extended
//     attributes and mode (platform/Inheritance, platform/ExtendedAttributes),
//     and the date and read-only state asked for (FileSave below).
//  5. The old file stays open under a read lease, which tells of writers
//     (platform/ReadLease).
//  6. The new files and backups are flushed to disk, once per file system
//     for a group (platform/GroupFlush).
//  7. Each backup takes its name, which must be free, and its folder is
//     flushed (platform/StagedReplacement, platform/NewFile).
//  8. Each new file is renamed over its old file, unless the old one changed
//     or a writer opened it meanwhile (platform/StagedReplacement), and the
//     folders are flushed (platform/GroupFlush).
// A save of many files does these steps a group of files at a time
// (SaveGroup below); a single file goes through them alone (SaveAlone).
#include "core/SaveComment.h"

#include "comment/CommentStore.h"
#include "platform/Backup.h"
#include "platform/Error.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/GroupFlush.h"
#include "platform/GroupFolders.h"
#include "platform/StagedReplacement.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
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

// The descriptors that a save does not count: the standard streams, the
// folders of a walk and its listing, the files that the staging threads open
// for a moment.
constexpr std::size_t UncountedDescriptors = 16;

// Each file of a group holds two descriptors until its old file is closed
// (its new file's and the old file's), three with a backup.
std::size_t DescriptorsPerFile(bool backups)
{
    return backups ? 3 : 2;
}

// The folder whose descriptor a file's save holds: the one it was found in,
// or the one its name names.
std::string FolderOf(const FileInFolder& file)
{
    return file.Folder ? file.Folder->Path : std::filesystem::path(file.Path).parent_path().string();
}

mode_t ModeWithReadOnly(mode_t mode, bool readOnly)
{
    return static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(mode & 07777), readOnly));
}

using FileKey = std::pair<dev_t, ino_t>;

// `error` as it names `path` and the system's reason: the stream errors name
// neither. An error without a system reason (another program's change)
// stays as it is.
Error WithSystemReason(const Error& error, const std::string& path)
{
    if (error.Code() == 0)
        return error;
    return CannotCreateFile(path, error.Code());
}

// `report` told of the failures of a many-file save with their system
// reasons, such as "No space left on device" for a file that could not be
// written: the user learns why each file failed.
SaveReport WithSystemReasons(const SaveReport& report)
{
    return [&report](const std::string& fileName, std::exception_ptr failure, bool detachedLinks) {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const Error& error) {
            if (std::string_view(error.what()).starts_with("Stream write error"))
                failure = std::make_exception_ptr(WithSystemReason(error, fileName));
        } catch (...) {
            // any other failure goes on as it is
        }
        report(fileName, failure, detachedLinks);
    };
}

// Whether `notice` is told of the file system `device` for the first time in
// this run: a folder of photos on a memory card would say it for each one.
bool FirstTimeFor(dev_t device, const char* notice)
{
    static std::mutex mutex;
    static std::set<std::pair<dev_t, const char*>> told;
    const std::lock_guard lock(mutex);
    return told.emplace(device, notice).second;
}

// Writes a file's new content beside it, with every check it needs.
using StageContent = std::function<StagedReplacement(GroupFolders& folders)>;

// One file's way through a save. Once made, it has staged the new content,
// with its final mode, and the backup copy when asked. A failure at any step
// ends the file's way there and is kept for its report; the file itself is
// then left as it was, attributes included.
class FileSave {
public:
    // `keptDate` is the time keep-date gives the file; without one, the
    // file's own.
    FileSave(const FileInFolder& file, const StageContent& stage, const SaveOptions& options,
             std::optional<FileTime> keptDate, GroupFolders& folders)
        : fileName_(file.Path)
    {
        Try([&] {
            // The backup first: where space runs short, it is the one the
            // user asked to be sure of, and the message names it.
            if (options.Backup)
                backup_ = StageBackup(file, folders);
            staged_.emplace(stage(folders));
            if (backup_ && !SameVersion(backup_->Source(), staged_->Source()))
                throw CannotCreateFile(file.Path, ChangedDuringSave);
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

    // Tells `report` how the save ended, and `notices` what a saved file's
    // file system did not keep, where that file system has not been named
    // for it before in this run.
    void Report(const SaveReport& report, const NoticeReport& notices) const
    {
        report(fileName_, failure_, detachedLinks_);
        if (failure_ || !staged_ || !notices)
            return;
        const NotKept& lost = staged_->Lost();
        if (lost.Date && FirstTimeFor(staged_->Device(), DateNotKept))
            notices(fileName_, DateNotKept);
        if (lost.Mode && FirstTimeFor(staged_->Device(), ReadOnlyNotKept))
            notices(fileName_, ReadOnlyNotKept);
    }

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

    std::string fileName_;  // as the report names it
    std::optional<StagedReplacement> staged_;
    std::optional<StagedReplacement> backup_;
    std::exception_ptr failure_;
    bool detachedLinks_ = false;
};

// The file a save changes, the comment it gets and the segments it loses.
struct FileChange {
    FileInFolder File;
    std::string_view Payload;
    CommentsReplaced Replaced;

    StageContent Stage() const
    {
        return [this](GroupFolders& folders) { return CommentStore::StageComment(File, Payload, folders, Replaced); };
    }
};

// The new contents and backups of `saves`, or after the commits those
// committed when `withBackups` is false.
std::vector<StagedReplacement*> Waiting(std::span<FileSave* const> saves, bool withBackups)
{
    std::vector<StagedReplacement*> waiting;
    for (FileSave* save : saves) {
        if (StagedReplacement* replacement = save->Staged())
            waiting.push_back(replacement);
        if (StagedReplacement* backup = withBackups ? save->Backup() : nullptr)
            waiting.push_back(backup);
    }
    return waiting;
}

std::vector<StagedReplacement*> Backups(std::span<FileSave* const> saves)
{
    std::vector<StagedReplacement*> backups;
    for (FileSave* save : saves)
        if (StagedReplacement* backup = save->Backup())
            backups.push_back(backup);
    return backups;
}

// Puts the staged files of `saves` in their places, the steps from the flush
// on: all flushed to disk at once; the backups named and their folders
// flushed; then each file put in its place, and the renames flushed. Then
// tells `report` how each one's save ended. The old files stay open.
void PutInPlace(std::span<FileSave* const> saves, const SaveReport& report, const NoticeReport& notices)
{
    FlushStaged(Waiting(saves, true));
    for (FileSave* save : saves)
        save->NameBackup();
    FlushFolders(Backups(saves));
    for (FileSave* save : saves)
        save->Commit();
    FlushFolders(Waiting(saves, false));
    for (const FileSave* save : saves)
        save->Report(report, notices);
}

// Saves one file on its own: no group, no second thread. Answers what its
// file system did not keep, as SaveComment says.
std::vector<std::string> SaveAlone(const std::string& fileName, const StageContent& stage, const SaveOptions& options,
                                   std::optional<FileTime> keptDate)
{
    GroupFolders folders;
    FileSave save(fileName, stage, options, keptDate, folders);
    FileSave* const saves[] = {&save};
    std::exception_ptr failure;
    std::vector<std::string> notKept;
    PutInPlace(
        saves, [&failure](const std::string&, std::exception_ptr ended, bool) { failure = ended; },
        [&notKept](const std::string&, const std::string& notice) { notKept.push_back(notice); });
    if (failure)
        std::rethrow_exception(failure);
    return notKept;
}

// Files saved together: all staged, with their backup copies, on two
// threads, then put in their places together (PutInPlace).
class SaveGroup {
public:
    // Stages the saves of `changes` in the group and answers how many of them
    // it holds: all, or those before the first file that the group holds
    // already (named twice, or through a second link). Its second save must
    // start from the result of the first, so it and the files after it are
    // given up at once, leaving nothing behind, for the next group.
    std::size_t Stage(std::span<const FileChange> changes, const SaveOptions& options)
    {
        saves_.resize(changes.size());
        SplitInTwo(changes.size(), [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                saves_[i].emplace(changes[i].File, changes[i].Stage(), options, std::nullopt, folders_);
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
    void Finish(const SaveReport& report, const NoticeReport& notices)
    {
        std::vector<FileSave*> saves;
        for (std::optional<FileSave>& save : saves_)
            saves.push_back(&*save);
        PutInPlace(saves, report, notices);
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

// The changes from `next` on that the next group takes: as many as its
// share of descriptors holds (DescriptorShare), counting the descriptors of
// its files and one for each of its folders; at least one, at most
// MaxFilesPerFlush.
std::vector<FileChange> NextGroup(std::size_t next, std::size_t count, const FileChangeAt& changeAt, bool backups)
{
    const std::size_t share = DescriptorShare();
    std::vector<FileChange> changes;
    std::set<std::string> folders;
    for (std::size_t index = next; index < count && changes.size() < MaxFilesPerFlush; ++index) {
        FileChange change = changeAt(index);
        std::string folder = FolderOf(change.File);
        const std::size_t withIt =
            (changes.size() + 1) * DescriptorsPerFile(backups) + folders.size() + (folders.contains(folder) ? 0 : 1);
        if (!changes.empty() && withIt > share)
            break;
        folders.insert(std::move(folder));
        changes.push_back(std::move(change));
    }
    return changes;
}

void SaveInGroups(std::size_t count, const FileChangeAt& changeAt, const SaveOptions& options, const SaveReport& report,
                  const NoticeReport& notices)
{
    // A write beyond the file-size limit must fail, so that the save cleans
    // up and reports it, not kill the program half way.
    IgnoreFileSizeSignal();
    std::jthread releasing;  // closing the old files of the group before
    for (std::size_t next = 0; next < count;) {
        const std::vector<FileChange> changes = NextGroup(next, count, changeAt, options.Backup);
        auto group = std::make_shared<SaveGroup>();
        next += group->Stage(changes, options);
        group->Finish(WithSystemReasons(report), notices);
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

std::size_t DescriptorShare()
{
    const std::optional<std::size_t> limit = OpenFileLimit();
    if (!limit)
        return std::numeric_limits<std::size_t>::max();
    return *limit > UncountedDescriptors ? (*limit - UncountedDescriptors) / 4 : 0;
}

std::vector<std::string> SaveComment(CommentStore& store, const std::string& fileName, std::string_view payload,
                                     const SaveOptions& options)
{
    if (fileName.empty())
        return {};
    // A write beyond the file-size limit must fail, so that the save cleans
    // up and reports it, not kill the program half way.
    IgnoreFileSizeSignal();
    const FileChange change{fileName, payload, CommentsReplaced::First};
    return SaveAlone(fileName, change.Stage(), options, store.LastReadModificationTime);
}

void SaveComments(std::span<const std::string> fileNames, std::string_view payload, const SaveOptions& options,
                  const SaveReport& report, const NoticeReport& notices)
{
    SaveInGroups(fileNames.size(), SameComment(fileNames, payload), options, report, notices);
}

void SaveComments(std::span<const CommentChange> changes, const SaveOptions& options, const SaveReport& report,
                  const NoticeReport& notices)
{
    const FileChangeAt changeAt = [changes](std::size_t index) {
        const CommentChange& change = changes[index];
        return FileChange{change.File, change.Payload, change.Replaced};
    };
    SaveInGroups(changes.size(), changeAt, options, report, notices);
}

void SaveWholeFile(const std::string& path, std::string_view content, mode_t newFileMode)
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
        (void)SaveAlone(path, whole, {}, std::nullopt);  // the program's own files ask for no date or mode
    } catch (const Error& error) {
        throw WithSystemReason(error, path);
    }
}

}  // namespace notaline
