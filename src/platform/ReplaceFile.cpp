#include "platform/ReplaceFile.h"

#include "core/Error.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notaline {
namespace {

// How often a fresh hidden name is tried before giving up on the folder.
constexpr int MaxNameAttempts = 100;

// Owns an open file descriptor and closes it at the end of its scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor()
    {
        // Every descriptor here is either read-only (the folder) or already
        // flushed with fsync, which reported any write error; a failing close
        // has nothing left to tell.
        if (fd_ >= 0 && ::close(fd_) != 0) {
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// A hidden name beside the target, ".NAME.XXXXXX", short enough for any folder.
std::string TempNameFor(const std::string& targetName)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);

    std::string name = "." + targetName.substr(0, NAME_MAX - 8) + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(generator)];
    return name;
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

// The new content's file in the target's folder. Until it has taken the
// target's place, the end of its scope removes it again.
class NewFileBeside {
public:
    NewFileBeside(const std::string& path, const std::filesystem::path& target, NewFileKind kind)
        : path_(path), targetName_(target.filename().string())
    {
        folder_ = FileDescriptor(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder_.valid())
            throw CannotCreateFile(path_, errno);
        if (kind == NewFileKind::Unnamed) {
            file_ = FileDescriptor(::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
            if (file_.valid())
                return;
            // File systems without unnamed files (vfat, some network ones)
            // answer EOPNOTSUPP; kernels that predate them, EISDIR.
            if (errno != EOPNOTSUPP && errno != EISDIR)
                throw CannotCreateFile(path_, errno);
        }
        ClaimTempName([this](const std::string& name) {
            file_ = FileDescriptor(::openat(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            return file_.valid();
        });
    }

    ~NewFileBeside()
    {
        // Our own fresh file can only fail to go when it is already gone.
        if (!tempName_.empty() && ::unlinkat(folder_.get(), tempName_.c_str(), 0) != 0) {
        }
    }

    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    void Write(std::string_view bytes) { WriteAll(file_.get(), bytes); }

    void TakeOwnerAndMode(const struct stat& old)
    {
        // Only root may hand a file to another owner, and only a member may
        // give it a group; where the system refuses (EPERM, or EINVAL for an
        // owner it cannot map), the file stays the saver's, like any file
        // they create. Owner first: a change of owner clears set-id bits.
        if (::fchown(file_.get(), old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM && errno != EINVAL)
                throw CannotCreateFile(path_, errno);
            if (::fchown(file_.get(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM && errno != EINVAL)
                throw CannotCreateFile(path_, errno);
        }
        // File systems without Unix modes (vfat) refuse with EPERM; the file
        // then has the mode the file system gives every file.
        if (::fchmod(file_.get(), old.st_mode & 07777) != 0 && errno != EPERM)
            throw CannotCreateFile(path_, errno);
    }

    void Flush()
    {
        if (::fsync(file_.get()) != 0)
            throw StreamWriteError();
    }

    void TakeTargetsPlace()
    {
        if (tempName_.empty())
            GiveName();
        if (::renameat(folder_.get(), tempName_.c_str(), folder_.get(), targetName_.c_str()) != 0)
            throw CannotCreateFile(path_, errno);
        tempName_.clear();
        // The rename has happened: after a crash the folder holds either the
        // old file or the new one, both whole. Some file systems refuse to
        // flush a folder, and a save that has taken place must not be
        // reported as failed, so the result is not looked at.
        if (::fsync(folder_.get()) != 0) {
        }
    }

private:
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

    std::string path_;  // as the caller named it, for messages
    std::string targetName_;
    FileDescriptor folder_;
    FileDescriptor file_;
    std::string tempName_;  // the new file's name in the folder while it has one
};

}  // namespace

void ReplaceFile(const std::string& path, std::span<const std::string_view> pieces, NewFileKind kind)
{
    // The file a symbolic link points to is replaced; the link stays.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error)
        throw CannotCreateFile(path, error.value());
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0)
        throw CannotCreateFile(path, errno);

    NewFileBeside file(path, target, kind);
    for (std::string_view piece : pieces)
        file.Write(piece);
    file.TakeOwnerAndMode(old);
    file.Flush();
    file.TakeTargetsPlace();
}

}  // namespace notaline
