// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace notaline {

class FileDescriptor;
class GroupFolders;

// How the new content is first put down beside the file.
enum class NewFileKind {
    // An unnamed file (O_TMPFILE) that gets a name only just before the
    // rename, so that a killed process leaves nothing behind unless it dies
    // between the two. Where the file system has no unnamed files, a named
    // one is used instead.
    Unnamed,
    // A hidden named file ".NAME.notaline.XXXXXX" beside the target from the start.
    Named,
};

// The new content of an existing file, written into a new file beside it
// that has not yet taken its place. A replacement goes through three phases,
// so that many files can share one flush to disk:
//   1. staged: the content is written, with the old file's owner, group,
//      mode and extended attributes (its ACL among them);
//   2. flushed: FlushStaged puts it on disk (Commit does it for a file that
//      was not flushed with others);
//   3. committed: the new file takes the old one's place by a rename, so
//      that at every moment the file is wholly old or wholly new;
//      FlushFolders then puts the renames on disk.
// A symbolic link is followed and stays a link; the file it points to is
// replaced. A replacement that is given up before its commit, by an error or
// by the end of its scope, leaves the file untouched and nothing beside it.
// A hidden new file that a killed saver left beside the file is removed by
// the next replacement of that file; one whose saver still runs is kept.
//
// Errors carry "Stream write error" when the content could not be written or
// flushed, "Stream read error" when a source file ended early, otherwise
// "Cannot create file "%s". %s" with the system's reason.
class StagedReplacement {
public:
    // Begins the replacement of the file at `path`, whose status (stat,
    // following links) is `current`. The commit refuses to go ahead when the
    // file has been removed, replaced or changed after that status was taken.
    // Without a status, the file does not exist yet: the new one gets
    // `newFileMode` less the umask (or the folder's default ACL), like any
    // file created there, and the commit refuses to go ahead when another
    // file has taken the name meanwhile. `folders` holds the folders open for the
    // group of saves this one belongs to.
    StagedReplacement(const std::string& path, const std::optional<struct stat>& current, GroupFolders& folders,
                      NewFileKind kind = NewFileKind::Unnamed, mode_t newFileMode = 0666);
    StagedReplacement(StagedReplacement&&) noexcept;
    StagedReplacement& operator=(StagedReplacement&&) noexcept;
    ~StagedReplacement();

    // Appends bytes to the new content.
    void Write(std::string_view bytes);
    // Appends `count` bytes of the open file `source`, from `offset` on,
    // copied inside the kernel where the file systems allow. A source that
    // ends first is a "Stream read error".
    void CopyFrom(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count);
    // Gives the new file `time` as its modification time, or without one the
    // time of the file it replaces. A file system that cannot set times
    // keeps the time of the write; that is no reason to fail a save.
    void KeepModificationTime(std::optional<std::filesystem::file_time_type> time = std::nullopt);
    // The status of the file replaced, or of the file a copy was made of.
    const struct stat& Source() const;
    // The new file's mode: the old file's, until it is set.
    mode_t Mode() const;
    void SetMode(mode_t mode);
    // Keeps `reader`, the old file open for reading, until the end, with a
    // read lease where the system grants one, so that the commit refuses to
    // go ahead when another program has the file open for writing now or
    // opens it so before the commit. Where no lease can be had (a file of
    // another owner, a file system without leases), the commit's check of
    // the file's change time is all there is.
    void GuardAgainstWriters(FileDescriptor reader);
    // Puts the new file in the old one's place, after flushing it to disk
    // unless FlushStaged has done so. A file created afresh takes its name
    // only if that is still free, else the commit fails with EEXIST's
    // "Cannot create file" error.
    void Commit();

private:
    class NewFile;
    friend std::optional<StagedReplacement> StageBackup(const std::string& path, const std::string& backupPath,
                                                        GroupFolders& folders);
    friend void FlushStaged(std::span<StagedReplacement* const> staged);
    friend void FlushFolders(std::span<StagedReplacement* const> committed);

    std::unique_ptr<NewFile> file_;
};

// Puts the new content of every staged replacement on disk before any of
// them is committed: a file system that holds one of them flushes that file
// alone (fsync); one that holds several is flushed once for all of them
// (syncfs), which costs about as much as a single file's flush. A
// replacement whose flush failed raises "Stream write error" at its commit.
void FlushStaged(std::span<StagedReplacement* const> staged);

// Puts the renames of committed replacements on disk: each folder once, or
// once per file system where one holds several of the folders.
void FlushFolders(std::span<StagedReplacement* const> committed);

// Commits a replacement that is saved on its own: its file flushed alone,
// committed, and its folder flushed.
void CommitAlone(StagedReplacement& replacement);

// Replaces the content of the existing file at `path` with `pieces`, written
// one after the other: staged, flushed, committed and its folder flushed.
void ReplaceFile(const std::string& path, std::span<const std::string_view> pieces,
                 NewFileKind kind = NewFileKind::Unnamed);

// Writes `content` as the whole file at `path` the same way, so that after a
// crash the file is wholly old or wholly new. A missing file is created with
// `newFileMode` less the umask. Every failure is "Cannot create file "%s". %s"
// with the system's reason.
void WriteFile(const std::string& path, std::string_view content, mode_t newFileMode);

// The backup copy of the file at `path`, staged as a new file `backupPath`
// beside it: the file's content, owner, group, mode without the read-only
// state, modification time and extended attributes, flushed like the others
// and named by its commit. Nothing when a file of that name exists already:
// the oldest backup is kept. Errors name the backup, except a file at `path`
// that cannot be opened.
std::optional<StagedReplacement> StageBackup(const std::string& path, const std::string& backupPath,
                                             GroupFolders& folders);

// Why a save was refused whose file another program changed meanwhile.
extern const char* const ChangedDuringSave;

// Whether two statuses show the same file unchanged: any change to a file
// moves its change time.
bool SameVersion(const struct stat& a, const struct stat& b);

// Removes the file at `path` (a symbolic link itself, not what it points to).
// A file that is already gone is as removed as can be; any other refusal
// raises "Cannot remove file "%s". %s", so that it is never reported as a
// removal.
void RemoveFile(const std::string& path);

}  // namespace notaline
