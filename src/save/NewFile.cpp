// SPDX-License-Identifier: MIT
#include "save/NewFile.h"

#include "platform/Error.h"
#include "platform/FileSystemLacks.h"
#include "platform/SaveMark.h"
#include "save/HiddenNames.h"

#include <atomic>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <unistd.h>

namespace notaline {
namespace {

// How often a fresh hidden name is tried before giving up on the folder.
constexpr int MaxNameAttempts = 100;

}  // namespace

NewFile::NewFile(std::shared_ptr<const OpenFolder> folder, std::string targetName, std::string path, mode_t unnamedMode,
                 mode_t namedMode)
    : folder_(std::move(folder)), targetName_(std::move(targetName)), path_(std::move(path))
{
    CreateUnnamedOrNamed(unnamedMode, namedMode);
}

NewFile::NewFile(NewFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      targetName_(std::move(other.targetName_)),
      path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      hiddenName_(std::exchange(other.hiddenName_, {})),
      oldName_(std::move(other.oldName_))
{
}

NewFile& NewFile::operator=(NewFile&& other) noexcept
{
    if (this != &other) {
        RemoveHiddenName();
        folder_ = std::move(other.folder_);
        targetName_ = std::move(other.targetName_);
        path_ = std::move(other.path_);
        file_ = std::move(other.file_);
        hiddenName_ = std::exchange(other.hiddenName_, {});
        oldName_ = std::move(other.oldName_);
    }
    return *this;
}

NewFile::~NewFile()
{
    RemoveHiddenName();
}

void NewFile::RemoveHiddenName() noexcept
{
    if (hiddenName_.empty())
        return;
    // Closed first: rclone, without its file cache, writes a file out at its
    // last close, and one removed while still open comes back then. Its lock
    // goes with the descriptor, so another save's housekeeping may remove it
    // first, which is as good.
    file_ = FileDescriptor();
    (void)::unlinkat(FolderFd(), hiddenName_.c_str(), 0);  // our own fresh file only fails to go when gone
    hiddenName_.clear();
}

void NewFile::CreateUnnamedOrNamed(mode_t unnamedMode, mode_t namedMode)
{
    if (!Lacks(Device(), SaveStep::UnnamedFile)) {
        file_ = FileDescriptor(::openat(FolderFd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, unnamedMode));
        if (file_.valid()) {
            // Nobody else can reach an unnamed file: its lock is never busy.
            (void)Lock();
            (void)MarkAsSaves(file_.get());  // for the hidden name it gets just before its rename, if killed then
            return;
        }
        // File systems without unnamed files (vfat, FUSE, some network ones)
        // answer EOPNOTSUPP; kernels that predate them, EISDIR.
        const int refusal = errno;
        if (!RememberIfLacking(Device(), SaveStep::UnnamedFile, refusal) && refusal != EISDIR)
            throw CannotCreateInFolder(refusal);
    }
    hiddenName_ = ClaimHiddenName([this, namedMode](const std::string& name) { return CreateNamed(name, namedMode); });
}

bool NewFile::CreateNamed(const std::string& name, mode_t mode)
{
    file_ = FileDescriptor(::openat(FolderFd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!file_.valid())
        return false;
    // Between the create and the lock another saver of the target may have
    // taken the fresh file for abandoned: it then holds the lock, or has
    // removed the file already. That name is left to it, and another one is
    // tried.
    struct stat status {};
    const bool mine = Lock();
    if (mine && !file_.Status(status))
        throw CannotCreateFile(path_, errno);
    if (!mine || status.st_nlink == 0) {
        errno = EEXIST;
        return false;
    }
    (void)MarkAsSaves(file_.get());  // where the file system keeps no mark, the housekeeping looks closer
    return true;
}

// Marks the new file as a live save's for as long as this process holds it
// open, so that other savers of the target leave its hidden name alone. The
// lock belongs to the open file, which keeps it when the file is linked
// under its hidden name. Answers false only when someone else holds the
// lock. On a file system without locks the save goes on unlocked: the other
// savers' locks fail there too, and they remove nothing.
bool NewFile::Lock() const
{
    return ::flock(file_.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void NewFile::Unmark() const
{
    RemoveSaveMark(file_.get());
}

void NewFile::ReplaceTarget()
{
    // An unnamed file gets a hidden name only now, just before the rename.
    if (hiddenName_.empty())
        hiddenName_ = ClaimHiddenName([this](const std::string& name) { return LinkAs(name); });
    if (::renameat(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str()) != 0)
        throw CannotCreateFile(path_, errno);
    hiddenName_.clear();
    CloseInPlace();
}

bool NewFile::SwapWithTarget(const FileDescriptor& old)
{
    if (hiddenName_.empty())
        hiddenName_ = ClaimHiddenName([this](const std::string& name) { return LinkAs(name); });
    (void)::flock(old.get(), LOCK_EX | LOCK_NB);  // without locks, a kill here leaves it to housekeeping earlier
    if (!Lacks(Device(), SaveStep::SwapNames)) {
        if (::renameat2(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str(), RENAME_EXCHANGE) == 0) {
            oldName_ = std::exchange(hiddenName_, {});
            return true;
        }
        if (!RememberIfLacking(Device(), SaveStep::SwapNames, errno))
            throw CannotCreateFile(path_, errno);
    }
    return SetOldFileAside();
}

// Where names cannot be swapped (FUSE), the old file is renamed to a hidden
// name of its own, then the new one to the target's name. For that instant
// the name leads nowhere: a program that opens it then finds no file. A
// second name by a link would spare that instant, but FUSE file systems that
// go by path give each name a node of its own, whose cached sizes differ: a
// writer appending through the one overwrites what another appended through
// the other (ntfs-3g, sshfs). The hidden name carries the whole target's
// name, so that should this process be killed in between, the next save in
// the folder puts the old file back (HiddenNames.h). False for a name too
// long to be carried so: nothing has moved.
bool NewFile::SetOldFileAside()
{
    if (!SetAsideNameFor(targetName_))
        return false;
    std::string oldName = ClaimHiddenName(
        [this](const std::string& name) {
            // A plain rename would replace a file of that name: there is
            // none unless another save drew the same random ending.
            struct stat existing {};
            if (::fstatat(FolderFd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
                return false;
            }
            return errno == ENOENT && ::renameat(FolderFd(), targetName_.c_str(), FolderFd(), name.c_str()) == 0;
        },
        [](const std::string& target) { return *SetAsideNameFor(target); });
    if (::renameat(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str()) != 0) {
        const int reason = errno;
        // Failing, the old file stays set aside, and the next save in the
        // folder puts it back.
        (void)::renameat(FolderFd(), oldName.c_str(), FolderFd(), targetName_.c_str());
        throw CannotCreateFile(path_, reason);
    }
    hiddenName_.clear();
    oldName_ = std::move(oldName);
    return true;
}

bool NewFile::SetAsideIs(const FileDescriptor& old) const
{
    struct stat setAside {};
    struct stat opened {};
    return ::fstatat(FolderFd(), oldName_.c_str(), &setAside, AT_SYMLINK_NOFOLLOW) == 0 && old.Status(opened)
           && setAside.st_dev == opened.st_dev && setAside.st_ino == opened.st_ino;
}

void NewFile::DropOldFile()
{
    (void)::unlinkat(FolderFd(), oldName_.c_str(), 0);  // a name left behind is only housekeeping for the next save
    oldName_.clear();
}

void NewFile::PutOldFileBack()
{
    if (::renameat(FolderFd(), oldName_.c_str(), FolderFd(), targetName_.c_str()) != 0)
        throw CannotCreateFile(path_, errno);
    oldName_.clear();
}

// A file created afresh takes its name by a call that refuses a name that
// exists: whatever took it meanwhile stays, unless it is an empty file,
// which holds nothing to keep (a placeholder that a killed save left).
// Each form of "name it unless the name exists" steps down to the next only
// where the file system lacks it: a rename that refuses to replace (FUSE
// answers EINVAL), a link and the removal of the hidden name (exfat-fuse and
// fusefat refuse links with EPERM), and last an exclusive empty placeholder
// under the name that the rename then replaces. A form that the file system
// refused once is not tried again in the run.
void NewFile::TakeFreeName()
{
    if (!NameUnlessTaken() && !(errno == EEXIST && ReplaceEmptyTarget()))
        throw CannotCreateFile(path_, errno);
    hiddenName_.clear();
    CloseInPlace();
}

// Gives the new file the target's name unless the name exists; false, with
// the reason in errno, when that fails.
bool NewFile::NameUnlessTaken()
{
    if (hiddenName_.empty())
        return LinkAs(targetName_);
    if (!Lacks(Device(), SaveStep::RenameNoReplace)) {
        if (::renameat2(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (!RememberIfLacking(Device(), SaveStep::RenameNoReplace, errno))
            return false;
    }
    if (!Lacks(Device(), SaveStep::Link)) {
        if (::linkat(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str(), 0) == 0) {
            (void)::unlinkat(FolderFd(), hiddenName_.c_str(), 0);  // a second name left behind is only housekeeping
            return true;
        }
        if (!RememberIfLacking(Device(), SaveStep::Link, errno))
            return false;
    }
    if (!MakePlaceholder())
        return false;
    return ::renameat(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str()) == 0;
}

// Takes the target's name with an empty file, failing with EEXIST when the
// name is taken. It is made without opening it where the file system allows:
// rclone writes a file out when its last handle is released, which FUSE does
// after close returns, and finding then the new file renamed onto that name,
// it removes it as a failed copy of the empty one.
bool NewFile::MakePlaceholder() const
{
    if (::mknodat(FolderFd(), targetName_.c_str(), S_IFREG | 0600, 0) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return FileDescriptor(::openat(FolderFd(), targetName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
        .valid();
}

// Puts the new file in place of an empty regular file under the target's
// name; false, with EEXIST in errno, when the name holds anything else.
bool NewFile::ReplaceEmptyTarget()
{
    struct stat existing {};
    if (::fstatat(FolderFd(), targetName_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(existing.st_mode)
        || existing.st_size != 0) {
        errno = EEXIST;
        return false;
    }
    if (hiddenName_.empty())
        hiddenName_ = ClaimHiddenName([this](const std::string& name) { return LinkAs(name); });
    return ::renameat(FolderFd(), hiddenName_.c_str(), FolderFd(), targetName_.c_str()) == 0;
}

// It is closed at once, not with the old file, so that a save of the same
// file that follows right away finds no writer of it and takes its lease.
void NewFile::CloseInPlace()
{
    file_ = FileDescriptor();
}

// Links the unnamed file under `name` in its folder; false, with the reason
// in errno, when that fails (EEXIST: the name is taken).
bool NewFile::LinkAs(const std::string& name) const
{
    // The descriptor itself is linked where the process may find files by
    // descriptor (CAP_DAC_READ_SEARCH); that spares the kernel the walk of
    // the /proc link. Elsewhere the call answers ENOENT, and the process
    // links through /proc from then on.
    static std::atomic<bool> linksDescriptors = true;
    if (linksDescriptors) {
        if (::linkat(file_.get(), "", FolderFd(), name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT)
            return false;
        linksDescriptors = false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    return ::linkat(AT_FDCWD, self.c_str(), FolderFd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Tries fresh hidden names until `claim` succeeds with one; a name taken by
// someone else (EEXIST) means another try, any other error ends it.
template <typename Claim>
std::string NewFile::ClaimHiddenName(Claim claim, std::string (*freshName)(const std::string&))
{
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        std::string name = freshName(targetName_);
        if (claim(name))
            return name;
        if (errno != EEXIST)
            throw CannotCreateInFolder(errno);
    }
    throw CannotCreateFile(path_, EEXIST);
}

Error NewFile::CannotCreateInFolder(int errnum) const
{
    if (errnum != EACCES)
        return CannotCreateFile(path_, errnum);
    return Error(ErrorKind::FolderRefusesNew, path_, errnum, folder_->Path);
}

}  // namespace notaline
