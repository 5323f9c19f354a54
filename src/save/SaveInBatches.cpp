// SPDX-License-Identifier: MIT
#include "save/SaveInBatches.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FileIdentity.h"
#include "platform/MountType.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace notaline {

namespace {

// The most files whose new contents wait for one flush together; beyond
// this, a flush shared by more files saves little.
constexpr std::size_t MaxFilesPerFlush = 1000;

// fusefat scans the whole folder for each name it creates, and a FAT folder
// keeps the entries of removed files: each hidden new file of a group makes
// every later one slower. Groups this small keep few of them at once, and
// take about half the time of large ones there.
constexpr std::size_t MaxFilesPerGroupOnFuseFat = 10;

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
    return file.Folder ? file.Folder->Path : FolderOfPath(file.Path);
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
            if (error.Kind() == ErrorKind::WriteFailed)
                failure = std::make_exception_ptr(WithSystemReason(error, fileName));
        } catch (...) {
            // any other failure goes on as it is
        }
        report(fileName, failure, detachedLinks);
    };
}

// Files saved together: all staged, with their backup copies, on two
// threads, then put in their places together (PutInPlace).
class SaveBatch {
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
        std::vector<OneFileSave*> saves;
        for (std::optional<OneFileSave>& save : saves_)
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
    std::vector<std::optional<OneFileSave>> saves_;  // each staged in its place, never moved
};

// Closes the old files of a finished group on a thread of its own, so that
// the next group is staged meanwhile. Without a thread, here.
std::jthread ReleaseMeanwhile(std::shared_ptr<SaveBatch> group)
{
    try {
        return std::jthread([group] { group->Release(); });
    } catch (const std::system_error&) {
        group->Release();
        return {};
    }
}

// The file system of `folder`, where `file` is; none when it cannot be
// looked at (the file's save then fails, saying why).
std::optional<dev_t> DeviceOf(const FileInFolder& file, const std::string& folder)
{
    if (file.Folder)
        return file.Folder->Status.st_dev;
    const std::optional<FileIdentity> identity = IdentityOf(folder);
    return identity ? std::optional(identity->Device) : std::nullopt;
}

// The most files of a group that has a file in `folder`, where `file` is.
std::size_t MaxFilesPerGroupWith(const FileInFolder& file, const std::string& folder)
{
    const std::optional<dev_t> device = DeviceOf(file, folder);
    return device && IsFuseFat(*device) ? MaxFilesPerGroupOnFuseFat : MaxFilesPerFlush;
}

// The changes from `next` on that the next group takes: as many as its
// share of descriptors holds (DescriptorShare), counting the descriptors of
// its files and one for each of its folders; at least one, at most
// MaxFilesPerFlush, or MaxFilesPerGroupOnFuseFat once a folder is there.
std::vector<FileChange> NextGroup(std::size_t next, std::size_t count, const FileChangeAt& changeAt, bool backups)
{
    const std::size_t share = DescriptorShare();
    std::size_t most = MaxFilesPerFlush;
    std::vector<FileChange> changes;
    std::set<std::string> folders;
    for (std::size_t index = next; index < count && changes.size() < most; ++index) {
        FileChange change = changeAt(index);
        std::string folder = FolderOf(change.File);
        const bool newFolder = !folders.contains(folder);
        const std::size_t withIt =
            (changes.size() + 1) * DescriptorsPerFile(backups) + folders.size() + (newFolder ? 1 : 0);
        const std::size_t mostWithIt = newFolder ? std::min(most, MaxFilesPerGroupWith(change.File, folder)) : most;
        if (!changes.empty() && (withIt > share || changes.size() + 1 > mostWithIt))
            break;
        most = mostWithIt;
        folders.insert(std::move(folder));
        changes.push_back(std::move(change));
    }
    return changes;
}

}  // namespace

std::size_t DescriptorShare()
{
    const std::optional<std::size_t> limit = OpenFileLimit();
    if (!limit)
        return std::numeric_limits<std::size_t>::max();
    return *limit > UncountedDescriptors ? (*limit - UncountedDescriptors) / 4 : 0;
}

void SaveInBatches(std::size_t count, const FileChangeAt& changeAt, const SaveOptions& options,
                   const SaveReport& report, const NoticeReport& notices)
{
    // A write beyond the file-size limit must fail, so that the save cleans
    // up and reports it, not kill the program half way.
    IgnoreFileSizeSignal();
    std::jthread releasing;  // closing the old files of the group before
    for (std::size_t next = 0; next < count;) {
        const std::vector<FileChange> changes = NextGroup(next, count, changeAt, options.Backup);
        auto group = std::make_shared<SaveBatch>();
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

}  // namespace notaline
