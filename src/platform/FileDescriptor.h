#pragma once

#include <utility>

#include <unistd.h>

namespace notaline {

// Owns an open file descriptor and closes it at the end of its scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    ~FileDescriptor()
    {
        // Descriptors are read-only (a source file, a folder) or belong to a
        // new file whose content was flushed, and its flush checked, before
        // it was used; a failing close has nothing left to tell.
        if (fd_ >= 0)
            (void)::close(fd_);  // nothing left to tell, see above
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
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

}  // namespace notaline
