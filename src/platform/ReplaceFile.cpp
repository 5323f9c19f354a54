// SPDX-License-Identifier: MIT
#include "platform/ReplaceFile.h"

#include "platform/CopyRange.h"
#include "platform/Error.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileAttributes.h"
#include "platform/FileDescriptor.h"
#include "platform/GroupFolders.h"
#include "platform/HiddenNames.h"
#include "platform/ReadLease.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace notaline {

const char* const ChangedDuringSave = "Another program changed it during the save";

namespace {

// How often a fresh hidden name is tried before giving up on the folder.
constexpr int MaxNameAttempts = 100;

timespec ToTimespec(std::filesystem::file_time_type time)
{
    using namespace std::chrono;
    const auto sinceEpoch = file_clock::to_sys(time).time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    return {static_cast<time_t>(wholeSeconds.count()),
            static_cast<long>(duration_cast<nanoseconds>(sinceEpoch - wholeSeconds).count())};
}

// The file a symbolic link points to is replaced; the link stays. Any other
// name is taken as it is: the open of its folder follows the folders on the
// way, and the name is not looked up component by component.
// A file yet to be created under a link that points nowhere is created
// where the link points.
std::filesystem::path TargetOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 ? errno == ENOENT : !S_ISLNK(status.st_mode))
        return path;
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error == std::errc::no_such_file_or_directory) {
        const std::filesystem::path pointsTo = std::filesystem::read_symlink(path, error);
        target = std::filesystem::path(path).parent_path() / pointsTo;
    }
    if (error)
        throw CannotCreateFile(path, error.value());
    return target;
}

// A descriptor to flush and the file system it lies on.
struct Flushable {
    int Fd;
    dev_t Device;
};

// Flushes what was written through each descriptor: a file system that holds
// one of them flushes that one alone (fsync), one that holds several is
// flushed as a whole, once (syncfs). Answers, for each descriptor, whether
// its flush succeeded.
std::vector<bool> FlushByFileSystem(std::span<const Flushable> items)
{
    std::map<dev_t, std::vector<std::size_t>> byDevice;
    for (std::size_t i = 0; i < items.size(); ++i)
        byDevice[items[i].Device].push_back(i);

    std::vector<bool> flushed(items.size());
    for (const auto& [device, members] : byDevice) {
        const int fd = items[members.front()].Fd;
        const bool done = (members.size() == 1 ? ::fsync(fd) : ::syncfs(fd)) == 0;
        for (std::size_t i : members)
            flushed[i] = done;
    }
    return flushed;
}

}  // namespace

// The new content's file in the target's folder. Until it has taken the
// target's place, the end of its scope removes it again.
class StagedReplacement::NewFile {
public:
    enum class FlushState { Pending, Done, Failed };

    NewFile(const std::string& path, const std::optional<struct stat>& current, GroupFolders& folders, NewFileKind kind,
            mode_t newFileMode)
        : path_(path), current_(current)
    {
        const std::filesystem::path target = TargetOf(path);
        targetPath_ = target.string();
        targetName_ = target.filename().string();
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";

        folder_ = folders.Open(folder);
        if (!folder_)
            throw CannotCreateFile(path_, errno);
        if (current_)
            RequireWritableInPlace();
        RemoveAbandonedTempFiles(Folder(), folder_->TempNames, targetName_);
        // A file created afresh gets the mode any new file gets there. A
        // replacement takes on the old file's owner, attributes and mode;
        // until then, a named one is private to the saver, and an unnamed
        // one, which nobody can reach, starts with the old file's
        // permissions, so that it seldom needs a change of mode.
        Create(kind, current_ ? current_->st_mode & 0777 : newFileMode, current_ ? 0600 : newFileMode);
        mode_ = newFileMode;
        if (current_)
            TakeLikenessOf(targetPath_, *current_, current_->st_mode & 07777);
    }

    ~NewFile()
    {
        if (!tempName_.empty())
            (void)::unlinkat(Folder(), tempName_.c_str(), 0);  // our own fresh file only fails to go when gone
    }

    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void Write(std::string_view bytes) { file_.WriteAll(bytes); }

    void CopyFrom(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count)
    {
        CopyRange(source, offset, count, file_);
    }

    void KeepModificationTime(std::optional<std::filesystem::file_time_type> time)
    {
        if (time)
            SetModificationTime(ToTimespec(*time));
        else if (current_)
            SetModificationTime(current_->st_mtim);
    }

    void SetModificationTime(const timespec& time)
    {
        const timespec times[] = {{0, UTIME_OMIT}, time};
        (void)::futimens(file_.get(), times);  // optional by nature: a time that cannot be set leaves the write's
    }

    // The new file gets the owner, the group and the extended attributes of
    // the file at `from`, whose status is `status`, and `mode`. Each is
    // changed only where the new file differs: a change of owner or mode is
    // a write to the disk's journal, and most replacements have both right
    // from the start.
    void TakeLikenessOf(const std::string& from, const struct stat& status, mode_t mode)
    {
        struct stat own {};
        if (!file_.Status(own))
            throw CannotCreateFile(path_, errno);
        // Only root may hand a file to another owner, and only a member may
        // give it a group. A save must never leave the photo with another
        // owner or group than it had (that would grant the saver what the
        // file's own permissions did not), so a refusal ends it. Owner
        // first: a change of owner clears set-id bits, which the mode below
        // puts back.
        const bool newOwner = own.st_uid != status.st_uid || own.st_gid != status.st_gid;
        if (newOwner && ::fchown(file_.get(), status.st_uid, status.st_gid) != 0)
            throw CannotCreateFile(path_, errno);
        // The ACL first: the mode then sets its mask, as a chmod would.
        const bool aclChanged = CopyExtendedAttributes(from, file_, path_, folder_->PassesOnAcl);
        if (newOwner || aclChanged || (own.st_mode & 07777) != mode)
            SetMode(mode);
        mode_ = mode;
        likeness_ = status;
    }

    mode_t Mode() const { return mode_; }
    const struct stat& Source() const { return current_ ? *current_ : likeness_; }

    void SetMode(mode_t mode)
    {
        // File systems without Unix modes (vfat) refuse with EPERM; the file
        // then has the mode the file system gives every file.
        if (::fchmod(file_.get(), mode) != 0 && errno != EPERM)
            throw CannotCreateFile(path_, errno);
        mode_ = mode;
    }

    void GuardAgainstWriters(FileDescriptor reader)
    {
        reader_ = std::move(reader);
        switch (TakeReadLease(reader_)) {
        case LeaseOutcome::Held:
            leased_ = true;
            break;
        case LeaseOutcome::WriterPresent:
            throw CannotCreateFile(path_, "Another program has it open for writing");
        case LeaseOutcome::Unavailable:
            break;  // the check of the change time below is all there is
        }
    }

    Flushable FileOnDisk() const { return {file_.get(), folder_->Status.st_dev}; }
    Flushable FolderOnDisk() const { return {Folder(), folder_->Status.st_dev}; }
    std::pair<dev_t, ino_t> FolderIdentity() const { return {folder_->Status.st_dev, folder_->Status.st_ino}; }

    void SetFlushState(FlushState state) { flush_ = state; }

    void TakeTargetsPlace()
    {
        if (flush_ == FlushState::Pending)
            flush_ = ::fsync(file_.get()) == 0 ? FlushState::Done : FlushState::Failed;
        if (flush_ == FlushState::Failed)
            throw StreamWriteError(EIO);  // the flush tells no more than that the data did not reach the disk
        if (!current_) {
            TakeFreeName();
            return;
        }
        RequireTargetUnchanged();
        if (leased_ && !ReadLeaseIntact(reader_))
            throw CannotCreateFile(path_, "Another program opened it for writing during the save");
        if (tempName_.empty())
            GiveName();
        if (::renameat(Folder(), tempName_.c_str(), Folder(), targetName_.c_str()) != 0)
            throw CannotCreateFile(path_, errno);
        tempName_.clear();
        CloseInPlace();
    }

private:
    int Folder() const { return folder_->Descriptor.get(); }

    // Creates the new file, unnamed with `unnamedMode` or named with `namedMode`.
    void Create(NewFileKind kind, mode_t unnamedMode, mode_t namedMode)
    {
        if (kind == NewFileKind::Unnamed) {
            file_ = FileDescriptor(::openat(Folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, unnamedMode));
            if (file_.valid()) {
                // Nobody else can reach an unnamed file: its lock is never busy.
                (void)Lock();
                return;
            }
            // File systems without unnamed files (vfat, some network ones)
            // answer EOPNOTSUPP; kernels that predate them, EISDIR.
            if (errno != EOPNOTSUPP && errno != EISDIR)
                throw CannotCreateFile(path_, errno);
        }
        ClaimTempName([this, namedMode](const std::string& name) {
            file_ =
                FileDescriptor(::openat(Folder(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, namedMode));
            if (!file_.valid())
                return false;
            // Between the create and the lock another saver of the target
            // may have taken the fresh file for abandoned: it then holds the
            // lock, or has removed the file already. That name is left to
            // it, and another one is tried.
            struct stat status {};
            const bool mine = Lock();
            if (mine && !file_.Status(status))
                throw CannotCreateFile(path_, errno);
            if (!mine || status.st_nlink == 0) {
                errno = EEXIST;
                return false;
            }
            return true;
        });
    }

    // Marks the new file as a live save's for as long as this process holds
    // it open, so that other savers of the target leave its hidden name
    // alone. The lock belongs to the open file, which keeps it when the file
    // is linked under its hidden name. Answers false only when someone else
    // holds the lock. On a file system without locks the save goes on
    // unlocked: the other savers' locks fail there too, and they remove nothing.
    bool Lock() { return ::flock(file_.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

    // A save must not do what the user could not have done to the file in
    // place: write a file that is not theirs and that they may not write.
    // Its owner may, as they may lift the read-only state first.
    void RequireWritableInPlace() const
    {
        static const uid_t saver = ::geteuid();
        if (saver != current_->st_uid && ::faccessat(Folder(), targetName_.c_str(), W_OK, AT_EACCESS) != 0
            && errno == EACCES)
            throw CannotCreateFile(path_, EACCES);
    }

    // Another program may have removed, replaced or rewritten the file while
    // the new content was being written; taking its place now would undo
    // that program's work unseen. Any change to a file moves its ctime.
    void RequireTargetUnchanged() const
    {
        struct stat now {};
        if (::fstatat(Folder(), targetName_.c_str(), &now, 0) != 0)
            throw CannotCreateFile(path_, errno);
        if (!SameVersion(now, *current_))
            throw CannotCreateFile(path_, ChangedDuringSave);
    }

    // An unnamed file gets a hidden name only now, just before the rename.
    void GiveName()
    {
        ClaimTempName([&](const std::string& name) { return LinkAs(name); });
    }

    // A file created afresh takes its name by a call that refuses a name
    // that exists: whatever took it meanwhile stays.
    void TakeFreeName()
    {
        const bool named =
            tempName_.empty()
                ? LinkAs(targetName_)
                : ::renameat2(Folder(), tempName_.c_str(), Folder(), targetName_.c_str(), RENAME_NOREPLACE) == 0;
        if (!named)
            throw CannotCreateFile(path_, errno);
        tempName_.clear();
        CloseInPlace();
    }

    // The new file is in its place and on disk: it is written no more. It is
    // closed at once, not with the old file, so that a save of the same file
    // that follows right away finds no writer of it and takes its lease.
    void CloseInPlace() { file_ = FileDescriptor(); }

    // Links the unnamed file under `name` in its folder; false, with the
    // reason in errno, when that fails (EEXIST: the name is taken).
    bool LinkAs(const std::string& name) const
    {
        // The descriptor itself is linked where the process may find files
        // by descriptor (CAP_DAC_READ_SEARCH); that spares the kernel the
        // walk of the /proc link. Elsewhere the call answers ENOENT, and the
        // process links through /proc from then on.
        static std::atomic<bool> linksDescriptors = true;
        if (linksDescriptors) {
            if (::linkat(file_.get(), "", Folder(), name.c_str(), AT_EMPTY_PATH) == 0)
                return true;
            if (errno != ENOENT)
                return false;
            linksDescriptors = false;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
        return ::linkat(AT_FDCWD, self.c_str(), Folder(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    // Tries fresh hidden names until `claim` succeeds with one; a name taken
    // by someone else (EEXIST) means another try, any other error ends it.
    template <typename Claim>
    void ClaimTempName(Claim claim)
    {
        for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
            std::string name = TempNameFor(targetName_);
            if (claim(name)) {
                tempName_ = std::move(name);
                return;
            }
            if (errno != EEXIST)
                throw CannotCreateFile(path_, errno);
        }
        throw CannotCreateFile(path_, EEXIST);
    }

    std::string path_;                    // as the caller named it, for messages
    std::optional<struct stat> current_;  // the target's status when the replacement began; none for a new file
    std::string targetPath_;              // the file replaced, links followed
    std::string targetName_;
    std::shared_ptr<const OpenFolder> folder_;
    FileDescriptor file_;
    std::string tempName_;  // the new file's name in the folder while it has one
    FlushState flush_ = FlushState::Pending;
    mode_t mode_ = 0;
    struct stat likeness_ {};  // the status of the file whose owner and attributes it took
    FileDescriptor reader_;    // the old file open for reading, holding a read lease when leased_
    bool leased_ = false;
};

StagedReplacement::StagedReplacement(const std::string& path, const std::optional<struct stat>& current,
                                     GroupFolders& folders, NewFileKind kind, mode_t newFileMode)
    : file_(std::make_unique<NewFile>(path, current, folders, kind, newFileMode))
{
}

StagedReplacement::StagedReplacement(StagedReplacement&&) noexcept = default;
StagedReplacement& StagedReplacement::operator=(StagedReplacement&&) noexcept = default;
StagedReplacement::~StagedReplacement() = default;

void StagedReplacement::Write(std::string_view bytes)
{
    file_->Write(bytes);
}

void StagedReplacement::CopyFrom(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count)
{
    file_->CopyFrom(source, offset, count);
}

void StagedReplacement::KeepModificationTime(std::optional<std::filesystem::file_time_type> time)
{
    file_->KeepModificationTime(time);
}

const struct stat& StagedReplacement::Source() const
{
    return file_->Source();
}

mode_t StagedReplacement::Mode() const
{
    return file_->Mode();
}

void StagedReplacement::SetMode(mode_t mode)
{
    if (mode != file_->Mode())
        file_->SetMode(mode);
}

void StagedReplacement::GuardAgainstWriters(FileDescriptor reader)
{
    file_->GuardAgainstWriters(std::move(reader));
}

void StagedReplacement::Commit()
{
    file_->TakeTargetsPlace();
}

void FlushStaged(std::span<StagedReplacement* const> staged)
{
    std::vector<Flushable> files;
    for (const StagedReplacement* replacement : staged)
        files.push_back(replacement->file_->FileOnDisk());
    const std::vector<bool> flushed = FlushByFileSystem(files);
    using State = StagedReplacement::NewFile::FlushState;
    for (std::size_t i = 0; i < staged.size(); ++i)
        staged[i]->file_->SetFlushState(flushed[i] ? State::Done : State::Failed);
}

void FlushFolders(std::span<StagedReplacement* const> committed)
{
    std::map<std::pair<dev_t, ino_t>, Flushable> folders;
    for (const StagedReplacement* replacement : committed)
        folders.try_emplace(replacement->file_->FolderIdentity(), replacement->file_->FolderOnDisk());
    std::vector<Flushable> distinct;
    for (const auto& [identity, folder] : folders)
        distinct.push_back(folder);
    // The renames have happened: after a crash each folder holds either the
    // old file or the new one, both whole. Some file systems refuse to flush
    // a folder, and a save that has taken place must not be reported as
    // failed, so the outcome is not looked at.
    (void)FlushByFileSystem(distinct);
}

void CommitAlone(StagedReplacement& replacement)
{
    replacement.Commit();
    StagedReplacement* const committed[] = {&replacement};
    FlushFolders(committed);
}

void ReplaceFile(const std::string& path, std::span<const std::string_view> pieces, NewFileKind kind)
{
    const std::optional<struct stat> current = StatusOf(path);
    if (!current)
        throw CannotCreateFile(path, errno);
    GroupFolders folders;
    StagedReplacement replacement(path, current, folders, kind);
    for (std::string_view piece : pieces)
        replacement.Write(piece);
    CommitAlone(replacement);
}

void WriteFile(const std::string& path, std::string_view content, mode_t newFileMode)
{
    try {
        const std::optional<struct stat> current = StatusOf(path);
        if (!current && errno != ENOENT)
            throw CannotCreateFile(path, errno);
        GroupFolders folders;
        StagedReplacement replacement(path, current, folders, NewFileKind::Unnamed, newFileMode);
        replacement.Write(content);
        CommitAlone(replacement);
    } catch (const Error& error) {
        // The stream errors name neither the file nor the reason; an error
        // without a system reason (another program's change) stays as it is.
        if (error.Code() == 0)
            throw;
        throw CannotCreateFile(path, error.Code());
    }
}

std::optional<StagedReplacement> StageBackup(const std::string& path, const std::string& backupPath,
                                             GroupFolders& folders)
{
    try {
        struct stat existing {};
        if (::lstat(backupPath.c_str(), &existing) == 0)
            return std::nullopt;  // the oldest backup is kept
        if (errno != ENOENT)
            throw CannotCreateFile(backupPath, errno);
        const FileDescriptor source = FileDescriptor::OpenForReading(path, FileDescriptor::Waiting::NonBlocking);
        struct stat status {};
        if (!source.valid() || !source.Status(status))
            throw CannotOpenFile(path, errno);
        if (!S_ISREG(status.st_mode))
            throw CannotOpenFile(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

        StagedReplacement backup(backupPath, std::nullopt, folders, NewFileKind::Unnamed, 0600);
        const auto writable = static_cast<mode_t>(WithReadOnly(static_cast<FileAttr>(status.st_mode & 07777), false));
        backup.file_->TakeLikenessOf(TargetOf(path), status, writable);
        backup.CopyFrom(source, 0, static_cast<std::uint64_t>(status.st_size));
        backup.file_->SetModificationTime(status.st_mtim);
        return backup;
    } catch (const Error& error) {
        // The stream errors name neither the backup nor the reason.
        if (error.Code() == 0 || !std::string_view(error.what()).starts_with("Stream"))
            throw;
        throw CannotCreateFile(backupPath, error.Code());
    }
}

bool SameVersion(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw CannotRemoveFile(path, errno);
}

}  // namespace notaline
