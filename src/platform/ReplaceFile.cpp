#include "platform/ReplaceFile.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace notaline {
namespace {

// How often a fresh hidden name is tried before giving up on the folder.
constexpr int MaxNameAttempts = 100;

// The block size of a copy that the kernel cannot do by itself.
constexpr std::size_t CopyBlock = 1 << 16;

// The letters of a hidden name's random ending, and how many there are.
constexpr std::string_view TempNameLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t TempNameEndingLength = 6;

// Between the target's name and the random ending. It marks the hidden file
// as one of ours: other programs name their temporary files ".NAME.XXXXXX"
// too, without the lock ours carry, and housekeeping must never take one of
// theirs for an abandoned file of ours.
constexpr std::string_view TempNameTag = ".notaline.";

// What every hidden name for the target begins with: ".NAME.notaline.", the
// name cut so that the whole hidden name fits any folder.
std::string TempNamePrefix(const std::string& targetName)
{
    std::string prefix = ".";
    prefix.append(targetName, 0, NAME_MAX - 1 - TempNameTag.size() - TempNameEndingLength);
    prefix += TempNameTag;
    return prefix;
}

// A hidden name beside the target, ".NAME.notaline.XXXXXX".
std::string TempNameFor(const std::string& targetName)
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, TempNameLetters.size() - 1);

    std::string name = TempNamePrefix(targetName);
    for (std::size_t i = 0; i < TempNameEndingLength; ++i)
        name += TempNameLetters[pick(generator)];
    return name;
}

// Whether `name` has the shape TempNameFor gives hidden names, for any target.
bool LooksLikeTempName(std::string_view name)
{
    if (name.size() < 2 + TempNameTag.size() + TempNameEndingLength || name.front() != '.')
        return false;
    const std::string_view ending = name.substr(name.size() - TempNameEndingLength);
    const std::string_view tag =
        name.substr(name.size() - TempNameEndingLength - TempNameTag.size(), TempNameTag.size());
    return tag == TempNameTag && ending.find_first_not_of(TempNameLetters) == std::string_view::npos;
}

// Whether `name` is one that TempNameFor gives for the target with `prefix`.
bool IsTempName(std::string_view name, std::string_view prefix)
{
    return name.size() == prefix.size() + TempNameEndingLength && name.starts_with(prefix) && LooksLikeTempName(name);
}

// Removes the hidden file `name` in `folder` if it is a regular file that no
// saver holds any more. Every saver keeps its new file locked (flock) from
// before the file has a name until the end of the save, so a lock that can
// be taken means the saver is dead. The file goes while the lock is held,
// and only if the name still is the file that was locked.
void RemoveIfAbandoned(int folder, const char* name)
{
    // O_NONBLOCK: a FIFO under such a name must not hold up the save.
    const FileDescriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat locked {};
    if (!file.valid() || ::fstat(file.get(), &locked) != 0 || !S_ISREG(locked.st_mode))
        return;
    // Busy (EWOULDBLOCK): its saver lives. Any other failure, such as a file
    // system without locks, leaves the file alone as well.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != locked.st_dev
        || named.st_ino != locked.st_ino)
        return;
    (void)::unlinkat(folder, name, 0);  // housekeeping only: a file that cannot go stays, and the save goes on
}

// The names in `folder` that look like hidden new files of any target and
// may be regular files. A folder that cannot be listed counts as holding none.
std::vector<std::string> ListTempNames(int folder)
{
    std::vector<std::string> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* const entries = ::fdopendir(listing);
    if (entries == nullptr) {
        (void)::close(listing);  // a listing that fails to close has read nothing wrong
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && LooksLikeTempName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    (void)::closedir(entries);  // as above: what was read stays right
    return names;
}

bool Earlier(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// ListTempNames for the folder with `status`. Reading every entry of a big
// folder for each of the many files saved in it costs more than the save
// itself, so the listing of the last folder is used again while the
// folder's modification time, which moves with every name added or removed,
// stays the same. A time stamp is the clock's tick (or coarser) at the
// change, so a listing is only kept when the folder's time lies before the
// tick at which the listing began: a later change then gets a later time.
// Where the file system's times are coarser than the tick, a name added
// soon after a listing can go unseen until the folder changes again; that
// only puts housekeeping off, since every name is checked afresh before it goes.
std::vector<std::string> TempNamesIn(int folder, const struct stat& status)
{
    struct Listing {
        dev_t device;
        ino_t inode;
        timespec modified;
        std::vector<std::string> names;
    };
    static std::mutex guard;
    static std::optional<Listing> last;

    const std::lock_guard lock(guard);
    if (last && last->device == status.st_dev && last->inode == status.st_ino
        && last->modified.tv_sec == status.st_mtim.tv_sec && last->modified.tv_nsec == status.st_mtim.tv_nsec)
        return last->names;
    timespec listedAt{};
    const bool clockRead = ::clock_gettime(CLOCK_REALTIME_COARSE, &listedAt) == 0;
    std::vector<std::string> names = ListTempNames(folder);
    if (clockRead && Earlier(status.st_mtim, listedAt))
        last = Listing{status.st_dev, status.st_ino, status.st_mtim, names};
    else
        last.reset();
    return names;
}

// Removes the hidden files that savers of the target which were killed
// before their rename left beside it (each one a whole new content that never
// took the target's place). Only names of this target's hidden pattern are
// looked at. `status` is the folder's, taken before this call.
void RemoveAbandonedTempFiles(int folder, const struct stat& status, const std::string& targetName)
{
    const std::string prefix = TempNamePrefix(targetName);
    for (const std::string& name : TempNamesIn(folder, status))
        if (IsTempName(name, prefix))
            RemoveIfAbandoned(folder, name.c_str());
}

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw StreamWriteError();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The copy through this process, for file systems between which the kernel
// does not copy by itself.
void CopyThroughBuffer(int source, off_t offset, std::uint64_t count, int target)
{
    std::vector<char> buffer(CopyBlock);
    while (count > 0) {
        const ssize_t got = ::pread(source, buffer.data(), std::min<std::uint64_t>(count, buffer.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)  // the source ended early, or cannot be read
            throw StreamReadError();
        WriteAll(target, {buffer.data(), static_cast<std::size_t>(got)});
        offset += got;
        count -= static_cast<std::uint64_t>(got);
    }
}

// Copies `count` bytes of `source` from `offset` on to the end of `target`.
// The kernel copies them by itself where it can, without the bytes passing
// through this process; file systems that cannot do that between each other
// (EXDEV, EINVAL, EOPNOTSUPP) or kernels without the call (ENOSYS) get the
// copy through a buffer.
void CopyRange(int source, std::uint64_t offset, std::uint64_t count, int target)
{
    auto position = static_cast<off_t>(offset);
    while (count > 0) {
        const ssize_t copied = ::copy_file_range(source, &position, target, nullptr, count, 0);
        if (copied > 0) {
            count -= static_cast<std::uint64_t>(copied);
            continue;
        }
        if (copied == 0)  // the source ended before the count: it shrank since it was looked at
            throw StreamReadError();
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) {
            CopyThroughBuffer(source, position, count, target);
            return;
        }
        throw StreamWriteError();
    }
}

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
std::filesystem::path TargetOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && !S_ISLNK(status.st_mode))
        return path;
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error)
        throw CannotCreateFile(path, error.value());
    return target;
}

// A descriptor to flush and the file system it lies on.
struct Flushable {
    int fd;
    dev_t device;
};

// Flushes what was written through each descriptor: a file system that holds
// one of them flushes that one alone (fsync), one that holds several is
// flushed as a whole, once (syncfs). Answers, for each descriptor, whether
// its flush succeeded.
std::vector<bool> FlushByFileSystem(std::span<const Flushable> items)
{
    std::map<dev_t, std::vector<std::size_t>> byDevice;
    for (std::size_t i = 0; i < items.size(); ++i)
        byDevice[items[i].device].push_back(i);

    std::vector<bool> flushed(items.size());
    for (const auto& [device, members] : byDevice) {
        const int fd = items[members.front()].fd;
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

    NewFile(const std::string& path, const struct stat& current, NewFileKind kind) : path_(path), current_(current)
    {
        const std::filesystem::path target = TargetOf(path);
        targetName_ = target.filename().string();
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";

        folder_ = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder_.valid() || ::fstat(folder_.get(), &folderStatus_) != 0)
            throw CannotCreateFile(path_, errno);
        RemoveAbandonedTempFiles(folder_.get(), folderStatus_, targetName_);
        Create(kind);
        TakeOwnerAndMode();
    }

    ~NewFile()
    {
        if (!tempName_.empty())
            (void)::unlinkat(folder_.get(), tempName_.c_str(), 0);  // our own fresh file fails to go only when gone
    }

    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void Write(std::string_view bytes) { WriteAll(file_.get(), bytes); }

    void CopyFrom(int source, std::uint64_t offset, std::uint64_t count)
    {
        CopyRange(source, offset, count, file_.get());
    }

    void KeepModificationTime(std::optional<std::filesystem::file_time_type> time)
    {
        const timespec times[] = {{0, UTIME_OMIT}, time ? ToTimespec(*time) : current_.st_mtim};
        // Optional by nature: a time that cannot be set leaves the write's.
        if (::futimens(file_.get(), times) != 0) {
        }
    }

    Flushable FileOnDisk() const { return {file_.get(), folderStatus_.st_dev}; }
    Flushable FolderOnDisk() const { return {folder_.get(), folderStatus_.st_dev}; }
    std::pair<dev_t, ino_t> FolderIdentity() const { return {folderStatus_.st_dev, folderStatus_.st_ino}; }

    void SetFlushState(FlushState state) { flush_ = state; }

    void TakeTargetsPlace()
    {
        if (flush_ == FlushState::Pending)
            flush_ = ::fsync(file_.get()) == 0 ? FlushState::Done : FlushState::Failed;
        if (flush_ == FlushState::Failed)
            throw StreamWriteError();
        RequireTargetUnchanged();
        if (tempName_.empty())
            GiveName();
        if (::renameat(folder_.get(), tempName_.c_str(), folder_.get(), targetName_.c_str()) != 0)
            throw CannotCreateFile(path_, errno);
        tempName_.clear();
    }

private:
    void Create(NewFileKind kind)
    {
        if (kind == NewFileKind::Unnamed) {
            file_ = FileDescriptor(::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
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
        ClaimTempName([this](const std::string& name) {
            file_ =
                FileDescriptor(::openat(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!file_.valid())
                return false;
            // Between the create and the lock another saver of the target
            // may have taken the fresh file for abandoned: it then holds the
            // lock, or has removed the file already. That name is left to
            // it, and another one is tried.
            struct stat status {};
            const bool mine = Lock();
            if (mine && ::fstat(file_.get(), &status) != 0)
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

    void TakeOwnerAndMode()
    {
        // Only root may hand a file to another owner, and only a member may
        // give it a group; where the system refuses (EPERM, or EINVAL for an
        // owner it cannot map), the file stays the saver's, like any file
        // they create. Owner first: a change of owner clears set-id bits.
        if (::fchown(file_.get(), current_.st_uid, current_.st_gid) != 0) {
            if (errno != EPERM && errno != EINVAL)
                throw CannotCreateFile(path_, errno);
            if (::fchown(file_.get(), static_cast<uid_t>(-1), current_.st_gid) != 0 && errno != EPERM
                && errno != EINVAL)
                throw CannotCreateFile(path_, errno);
        }
        // File systems without Unix modes (vfat) refuse with EPERM; the file
        // then has the mode the file system gives every file.
        if (::fchmod(file_.get(), current_.st_mode & 07777) != 0 && errno != EPERM)
            throw CannotCreateFile(path_, errno);
    }

    // Another program may have removed, replaced or rewritten the file while
    // the new content was being written; taking its place now would undo
    // that program's work unseen. Any change to a file moves its ctime.
    void RequireTargetUnchanged() const
    {
        struct stat now {};
        if (::fstatat(folder_.get(), targetName_.c_str(), &now, 0) != 0)
            throw CannotCreateFile(path_, errno);
        if (now.st_dev != current_.st_dev || now.st_ino != current_.st_ino
            || now.st_ctim.tv_sec != current_.st_ctim.tv_sec || now.st_ctim.tv_nsec != current_.st_ctim.tv_nsec)
            throw Error("Cannot create file \"" + AbsolutePath(path_)
                        + "\". Another program changed it during the save");
    }

    // An unnamed file gets a hidden name only now, just before the rename.
    void GiveName()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
        ClaimTempName([&](const std::string& name) {
            if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return true;
            // Without /proc, the descriptor itself can be linked where the
            // process is allowed to.
            return errno == ENOENT && ::linkat(file_.get(), "", folder_.get(), name.c_str(), AT_EMPTY_PATH) == 0;
        });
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

    std::string path_;        // as the caller named it, for messages
    struct stat current_ {};  // the target's status when the replacement began
    std::string targetName_;
    FileDescriptor folder_;
    struct stat folderStatus_ {};
    FileDescriptor file_;
    std::string tempName_;  // the new file's name in the folder while it has one
    FlushState flush_ = FlushState::Pending;
};

StagedReplacement::StagedReplacement(const std::string& path, const struct stat& current, NewFileKind kind)
    : file_(std::make_unique<NewFile>(path, current, kind))
{
}

StagedReplacement::StagedReplacement(StagedReplacement&&) noexcept = default;
StagedReplacement& StagedReplacement::operator=(StagedReplacement&&) noexcept = default;
StagedReplacement::~StagedReplacement() = default;

void StagedReplacement::Write(std::string_view bytes)
{
    file_->Write(bytes);
}

void StagedReplacement::CopyFrom(int source, std::uint64_t offset, std::uint64_t count)
{
    file_->CopyFrom(source, offset, count);
}

void StagedReplacement::KeepModificationTime(std::optional<std::filesystem::file_time_type> time)
{
    file_->KeepModificationTime(time);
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
    struct stat current {};
    if (::stat(path.c_str(), &current) != 0)
        throw CannotCreateFile(path, errno);
    StagedReplacement replacement(path, current, kind);
    for (std::string_view piece : pieces)
        replacement.Write(piece);
    CommitAlone(replacement);
}

}  // namespace notaline
