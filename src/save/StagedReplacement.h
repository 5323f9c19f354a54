// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FolderHandle.h"
#include "platform/InodeFlags.h"
#include "save/GroupFolders.h"
#include "save/Inheritance.h"
#include "save/NewFile.h"
#include "save/ReadLease.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <time.h>

namespace notaline {

// A descriptor to flush and the file system it lies on.
struct Flushable {
    int Fd;
    dev_t Device;
};

// The new content of a file, written into a new file beside it that has not
// yet taken its place. A replacement goes through three phases, so that many
// files can share one flush to disk:
//   1. staged: the content is written, with the old file's owner, group,
//      mode and extended attributes (its ACL among them);
//   2. flushed: FlushStaged (GroupFlush.h) puts it on disk, or the commit
//      does for a file that was not flushed with others;
//   3. committed: the new file takes the old one's place by a rename, so
//      that at every moment the file is wholly old or wholly new;
//      FlushFolders then puts the renames on disk.
// A symbolic link is followed and stays a link; the file it points to is
// replaced. A replacement that is given up before its commit, by an error or
// by the end of its scope, leaves the file untouched and nothing beside it.
//
// Errors carry "Stream write error" when the content could not be written or
// flushed, "Stream read error" when a source file ended early, otherwise
// "Cannot create file "%s". %s" with the system's reason.
class StagedReplacement {
public:
    // Begins the replacement of the file at `file`, whose status (stat,
    // following links) is `current`. The commit refuses to go ahead when the
    // file has been removed, replaced or changed after that status was taken.
    // Without a status, the file does not exist yet: the new one gets
    // `newFileMode` less the umask (or the folder's default ACL), like any
    // file created there, and the commit refuses to go ahead when another
    // file has taken the name meanwhile. `folders` holds the folders open for
    // the group of saves this one belongs to.
    // For a file that a walk found in a folder it holds open, the new file
    // goes into that very folder, whatever has taken its name since, and
    // only the entry itself is replaced, never a link followed.
    // `opened` is the file replaced, open for reading, where the caller
    // holds it: the new file's likeness is read through it, and the file is
    // not opened again.
    StagedReplacement(const FileInFolder& file, const std::optional<struct stat>& current, GroupFolders& folders,
                      mode_t newFileMode = 0666, const FileDescriptor* opened = nullptr);

    // Appends bytes to the new content.
    void Write(std::string_view bytes);
    // Appends `count` bytes of the open file `source`, from `offset` on,
    // copied inside the kernel where the file systems allow. A source that
    // ends first is a "Stream read error".
    void CopyFrom(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count);
    // Gives the new file `time` as its modification time, or without one the
    // time of the file it replaces or is a copy of (Source).
    void KeepModificationTime(std::optional<std::filesystem::file_time_type> time = std::nullopt);
    // Gives the new file the owner, group and extended attributes of the open
    // file `from`, whose status is `status`, and `mode`, and once its content
    // is written its inode flags: a copy's likeness to its original
    // (Inheritance.h). A replacement has its old file's already.
    void TakeLikenessOf(const FileDescriptor& from, const struct stat& status, mode_t mode);
    // Puts back, once the content is whole, what the kernel takes from a file
    // at every write to it: its file capabilities, and for a writer without
    // CAP_FSETID its set-user-ID and set-group-ID bits; and gives it the old
    // file's inode flags (those that do not forbid a save: FlagRule.h),
    // which would hinder or slow the writes. Call it after the last Write or
    // CopyFrom.
    void ContentWritten();
    // The status of the file replaced, or of the file a copy was made of.
    const struct stat& Source() const;
    // The new file's mode: the old file's, until it is set.
    mode_t Mode() const { return mode_; }
    void SetMode(mode_t mode);
    // What the file system did not keep of the attributes, date and mode set
    // above.
    const NotKept& Lost() const { return lost_; }
    // The file system the new file lies on.
    dev_t Device() const { return file_.Folder().Status.st_dev; }
    // Keeps `reader`, the old file open for reading, until the end, guarded
    // against writers (ReadLease.h).
    void GuardAgainstWriters(FileDescriptor reader);

    // The new file and its folder, for the flushes of a group.
    Flushable FileOnDisk() const;
    Flushable FolderOnDisk() const;
    std::pair<dev_t, ino_t> FolderIdentity() const;
    // Takes the save mark off the new file, whose content is whole: before
    // its flush (NewFile::Unmark).
    void Unmark() const { file_.Unmark(); }
    // Tells the replacement that FlushStaged put its new file on disk
    // (`failure` 0), or why it could not.
    void MarkFlushed(int failure);

    // Puts the new file in the old one's place, after flushing it to disk
    // unless FlushStaged has done so. A file created afresh takes its name
    // only if that is still free, else the commit fails with EEXIST's
    // "Cannot create file" error.
    void Commit();
    // After the commit and the flush of its folder: drops the old file, or
    // puts it back when a writer opened it after all, one that had found it
    // by its name just before the rename and reached the open only after
    // the commit's checks. That writer's bytes stay under the name, and the
    // save fails with OpenedForWriting. The flushes of a group's folders
    // give such late writers the time to come forward.
    void Settle();
    // Whether Settle removed the old file's hidden name, which its folder's
    // next flush puts on disk.
    bool DroppedOldFile() const { return oldDropped_; }

private:
    void RequireTargetUnchanged() const;
    void TakeTargetsPlace();

    std::string path_;                    // as the caller named it, for messages
    std::optional<struct stat> current_;  // the target's status when the replacement began; none for a new file
    NotKept lost_;                        // ahead of file_, whose making tells what its file system did not keep
    FileDescriptor likenessFrom_;         // ahead of file_: the file whose likeness it takes, until ContentWritten
    std::optional<InodeFlags>
        flags_;  // ahead of file_: the old file's inode flags; none for a new file, or where its file system keeps none
    std::string capabilities_;  // ahead of file_: the old file's file capabilities, put back after the content
    mode_t mode_;               // ahead of file_, whose making may narrow it
    NewFile file_;
    std::optional<int> flushFailure_;  // none until flushed; then the flush's failure, or 0
    struct stat likeness_ {};          // the status of the file whose owner and attributes it took
    WriterGuard writers_;
    bool oldSetAside_ = false;  // the old file waits under a hidden name for Settle
    bool oldDropped_ = false;   // Settle removed it
    // The modification and access times asked for, to be checked once more
    // under the file's name.
    std::optional<std::pair<timespec, timespec>> askedTimes_;
};

// Whether two statuses show the same file unchanged: any change to a file
// moves its change time.
bool SameVersion(const struct stat& a, const struct stat& b);

}  // namespace notaline
