#include "core/SaveComment.h"

#include "complib/JPEG_Utils.h"
#include "platform/CopyFile.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/HiddenNames.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace notaline {

namespace {

// The most files whose new contents wait for one flush together; beyond
// this, a flush shared by more files saves little. Each holds two
// descriptors (its folder's and its own) until its group is done, so a group
// also keeps to a quarter of the process's limit of open descriptors.
constexpr std::size_t MaxFilesPerFlush = 1000;

std::size_t FilesPerFlush()
{
    const std::optional<std::size_t> limit = OpenFileLimit();
    if (!limit)
        return MaxFilesPerFlush;
    return std::clamp<std::size_t>(*limit / 4, 1, MaxFilesPerFlush);
}

// A file's attributes, read and cleared when its save begins and written
// back, with the read-only bit as asked, when the save ends, whichever way
// it ends.
class HeldAttributes {
public:
    HeldAttributes(FileAttributes& attributes, const std::string& fileName, std::optional<bool> readOnly)
        : attributes_(attributes), fileName_(fileName), held_(attributes.FileGetAttr(fileName)), readOnly_(readOnly)
    {
        if (!held_)
            return;
        // Cleared so that the file can be replaced; a failure shows up, if it
        // matters, as the rewrite's own error.
        const FileAttr cleared = WithReadOnly(*held_, false);
        current_ = cleared == *held_ || attributes_.FileSetAttr(fileName_, cleared) == 0 ? cleared : *held_;
    }
    HeldAttributes(const HeldAttributes&) = delete;
    HeldAttributes& operator=(const HeldAttributes&) = delete;
    ~HeldAttributes() { WriteBack(); }

    void WriteBack()
    {
        // Attributes that could not be read are no set to write back; the
        // file is then normally missing and the rewrite has failed anyway.
        if (!held_)
            return;
        const FileAttr restored = readOnly_ ? WithReadOnly(*held_, *readOnly_) : *held_;
        // A set the file already has is not written again: that would change
        // nothing but the file's change time. (A rewritten file has the set
        // its old one had when the rewrite began.) A file whose attributes
        // cannot be written back keeps the cleared ones; the save has nothing
        // better to offer and stays silent.
        if (restored != current_)
            (void)attributes_.FileSetAttr(fileName_, restored);
        held_.reset();
    }

private:
    FileAttributes& attributes_;
    const std::string& fileName_;
    std::optional<FileAttr> held_;
    std::optional<bool> readOnly_;
    FileAttr current_{};  // the set the file has while it is saved
};

// One file's way through a save. Once made, it has read and cleared the
// file's attributes, made the backup copy when asked and staged the new
// content. A failure at any step ends the file's way there and is kept for
// its report.
class FileSave {
public:
    // `keptDate` is the time keep-date gives the file; without one, the
    // file's own.
    FileSave(const std::string& fileName, std::string_view payload, CommentsReplaced replaced,
             const SaveOptions& options, FileAttributes& attributes, std::optional<FileTime> keptDate,
             TempNameListings& listings)
        : fileName_(fileName), attributes_(attributes, fileName, options.ReadOnly)
    {
        // The backup is a convenience: an existing one is kept on purpose,
        // and a copy that cannot be made (full disk, folder not writable)
        // must not keep the user from saving, so its outcome is not looked at.
        if (options.Backup)
            (void)CopyFile(fileName, fileName + ".bak");
        Try([&] {
            staged_.emplace(JPEG_Utils::StageComment(fileName, payload, listings, replaced));
            if (options.KeepDate)
                staged_->KeepModificationTime(keptDate);
        });
    }

    // The new content while it is on its way into the file's place.
    StagedReplacement* Staged() { return staged_ && !failure_ ? &*staged_ : nullptr; }

    void Commit()
    {
        if (StagedReplacement* staged = Staged())
            Try([staged] { staged->Commit(); });
    }

    // Removes what was staged and not committed, writes the attributes back
    // and tells `report` how the save ended.
    void Finish(const SaveReport& report)
    {
        staged_.reset();
        attributes_.WriteBack();
        report(fileName_, failure_);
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

    const std::string& fileName_;
    HeldAttributes attributes_;
    std::optional<StagedReplacement> staged_;
    std::exception_ptr failure_;
};

// Which file a name stands for, links followed.
using FileKey = std::pair<dev_t, ino_t>;

std::optional<FileKey> KeyOf(const std::string& fileName)
{
    const std::optional<struct stat> status = StatusOf(fileName);
    if (!status)
        return std::nullopt;
    return FileKey{status->st_dev, status->st_ino};
}

// Files saved together: each staged in turn, all flushed to disk at once,
// then each put in its file's place.
class SaveGroup {
public:
    std::size_t Size() const { return saves_.size(); }

    // A file named twice, or through a second link, must not be in a group
    // twice: its second save starts from the result of the first.
    bool Holds(const FileKey& key) const { return keys_.contains(key); }

    void Add(const std::string& fileName, std::optional<FileKey> key, std::string_view payload,
             CommentsReplaced replaced, const SaveOptions& options, FileAttributes& attributes,
             std::optional<FileTime> keptDate)
    {
        saves_.emplace_back(fileName, payload, replaced, options, attributes, keptDate, listings_);
        if (key)
            keys_.insert(*key);
    }

    void Finish(const SaveReport& report)
    {
        FlushStaged(StagedOnes());
        for (FileSave& save : saves_)
            save.Commit();
        FlushFolders(StagedOnes());
        for (FileSave& save : saves_)
            save.Finish(report);
        saves_.clear();
        keys_.clear();
        listings_ = {};
    }

private:
    // The files still on their way: after the commits, those committed.
    std::vector<StagedReplacement*> StagedOnes()
    {
        std::vector<StagedReplacement*> staged;
        for (FileSave& save : saves_)
            if (StagedReplacement* replacement = save.Staged())
                staged.push_back(replacement);
        return staged;
    }

    std::deque<FileSave> saves_;  // a deque: a save stays where it was made
    std::set<FileKey> keys_;
    TempNameListings listings_;  // each folder's hidden names, listed once for the group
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
                  FileAttributes& attributes, std::optional<FileTime> keptDate, const SaveReport& report)
{
    const std::size_t groupSize = FilesPerFlush();
    SaveGroup group;
    for (std::size_t index = 0; index < count; ++index) {
        const FileChange change = changeAt(index);
        const std::optional<FileKey> key = KeyOf(change.FileName);
        if (group.Size() == groupSize || (key && group.Holds(*key)))
            group.Finish(report);
        group.Add(change.FileName, key, change.Payload, change.Replaced, options, attributes, keptDate);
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

void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload, const SaveOptions& options,
                 FileAttributes& attributes)
{
    if (fileName.empty())
        return;
    std::exception_ptr failure;
    SaveInGroups(1, SameComment({&fileName, 1}, payload), options, attributes, store.LastReadCreationTime,
                 [&failure](const std::string&, std::exception_ptr ended) { failure = ended; });
    if (failure)
        std::rethrow_exception(failure);
}

void SaveComment(JPEG_Utils& store, const std::string& fileName, std::string_view payload, const SaveOptions& options)
{
    SaveComment(store, fileName, payload, options, SystemFileAttributes());
}

void SaveComments(std::span<const std::string> fileNames, std::string_view payload, const SaveOptions& options,
                  const SaveReport& report, FileAttributes& attributes)
{
    SaveInGroups(fileNames.size(), SameComment(fileNames, payload), options, attributes, std::nullopt, report);
}

void SaveComments(std::span<const std::string> fileNames, std::string_view payload, const SaveOptions& options,
                  const SaveReport& report)
{
    SaveComments(fileNames, payload, options, report, SystemFileAttributes());
}

void SaveComments(std::span<const CommentChange> changes, const SaveOptions& options, const SaveReport& report)
{
    const FileChangeAt changeAt = [changes](std::size_t index) {
        const CommentChange& change = changes[index];
        return FileChange{change.FileName, change.Payload, change.Replaced};
    };
    SaveInGroups(changes.size(), changeAt, options, SystemFileAttributes(), std::nullopt, report);
}

}  // namespace notaline
