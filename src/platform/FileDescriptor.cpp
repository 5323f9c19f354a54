// SPDX-License-Identifier: MIT
#include "platform/FileDescriptor.h"

#include "platform/Error.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace notaline {

namespace {

// The block size of reads that take a file whole.
constexpr std::size_t ReadBlock = 1 << 16;

// One read of up to `size` bytes into `into`, at `offset` when there is one
// (else at the file position), retried when a signal interrupts it. Answers
// the bytes read, 0 at the end of the file; a failure is a read error.
std::size_t ReadOnce(int fd, char* into, std::size_t size, std::optional<std::uint64_t> offset)
{
    for (;;) {
        const ssize_t count = offset ? ::pread(fd, into, size, static_cast<off_t>(*offset)) : ::read(fd, into, size);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw StreamReadError(errno);
    }
}

}  // namespace

FileDescriptor::~FileDescriptor()
{
    // Descriptors are read-only (a source file, a folder) or belong to a new
    // file whose content was flushed, and its flush checked, before it was
    // used; a failing close has nothing left to tell.
    if (fd_ >= 0)
        (void)::close(fd_);  // see above
}

FileDescriptor FileDescriptor::OpenForReading(const std::string& path, Waiting waiting)
{
    const int blocking = waiting == Waiting::NonBlocking ? O_NONBLOCK : 0;
    return FileDescriptor(::open(path.c_str(), O_RDONLY | blocking | O_CLOEXEC));
}

void FileDescriptor::WriteAll(std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw StreamWriteError(written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::size_t FileDescriptor::ReadAt(std::span<char> buffer, std::uint64_t offset) const
{
    std::size_t got = 0;
    while (got < buffer.size()) {
        const std::size_t count = ReadOnce(fd_, buffer.data() + got, buffer.size() - got, offset + got);
        if (count == 0)
            break;
        got += count;
    }
    return got;
}

std::size_t FileDescriptor::ReadSome(std::span<char> buffer) const
{
    return ReadOnce(fd_, buffer.data(), buffer.size(), std::nullopt);
}

std::string FileDescriptor::ReadToEnd() const
{
    // Sized from the file's status with a spare byte, so that a photo of
    // megabytes is read straight into place in one pass, without copies or
    // regrowth; a file that grows meanwhile, or a pipe, which has no size,
    // is still read to its end.
    struct stat status {};
    const std::size_t expected =
        Status(status) && S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
    std::string bytes(std::max(expected + 1, ReadBlock), '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const std::size_t count = ReadOnce(fd_, bytes.data() + used, bytes.size() - used, std::nullopt);
        if (count == 0)
            break;
        used += count;
    }
    bytes.resize(used);
    return bytes;
}

bool FileDescriptor::Status(struct stat& status) const
{
    return ::fstat(fd_, &status) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const FileDescriptor file = FileDescriptor::OpenForReading(path);
    if (!file.valid())
        return std::nullopt;
    try {
        return file.ReadToEnd();
    } catch (const Error&) {
        return std::nullopt;  // errno still holds the read's reason
    }
}

FileDescriptor FileDescriptor::OpenEntryForReading(int folder, const std::string& name)
{
    return FileDescriptor(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
}

FileDescriptor FileDescriptor::Duplicate() const
{
    return FileDescriptor(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
}

FileDescriptor DuplicateStandardInput()
{
    return FileDescriptor(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
}

std::optional<struct stat> StatusOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

void IgnoreFileSizeSignal()
{
    (void)std::signal(SIGXFSZ, SIG_IGN);  // cannot fail for this signal
}

std::optional<std::size_t> OpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<std::size_t>(limit.rlim_cur);
}

void RaiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        // Raising the soft limit up to the hard one is not refused; should it
        // be, the caller works within the lower limit all the same.
        (void)::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace notaline
