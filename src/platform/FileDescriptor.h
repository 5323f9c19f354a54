// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>

namespace notaline {

// Owns an open file descriptor and closes it at the end of its scope. The
// program reads and writes files only through it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }

    // How an open of a pipe or a device waits for the other side.
    enum class Waiting { Blocking, NonBlocking };

    // Opens an existing file for reading. Invalid when the open fails, with
    // the reason in errno. NonBlocking: a pipe or a device under the name
    // cannot hold the program up.
    static FileDescriptor OpenForReading(const std::string& path, Waiting waiting = Waiting::Blocking);
    // Opens the entry `name` of the open folder `folder` for reading, without
    // following a link or waiting for a pipe. Invalid, with the reason in
    // errno, when the open fails.
    static FileDescriptor OpenEntryForReading(int folder, const std::string& name);

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Writes every byte at the file's offset. A write that fails raises
    // "Stream write error" with the system's error code.
    void WriteAll(std::string_view bytes) const;
    // Reads into `buffer` from `offset` on; answers how many bytes came, fewer
    // only at the end of the file. A read that fails raises "Stream read error".
    std::size_t ReadAt(std::span<char> buffer, std::uint64_t offset) const;
    // Everything from the file's offset to its end; "Stream read error" when
    // a read fails.
    std::string ReadToEnd() const;
    // One read into `buffer` at the file's offset; answers how many bytes
    // came, 0 at the end. A read that fails raises "Stream read error".
    std::size_t ReadSome(std::span<char> buffer) const;
    // The open file's status; false, with the reason in errno, when the
    // system cannot give it.
    bool Status(struct stat& status) const;
    // A descriptor of the same open file of its own, which shares its
    // offset; invalid, with the reason in errno, when the system refuses one.
    FileDescriptor Duplicate() const;

private:
    int fd_;
};

// The whole content of the file at `path`; nothing, with the reason in errno,
// when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// A descriptor of standard input of its own, so that closing it leaves
// standard input open; invalid, with the reason in errno, when the system
// refuses one.
FileDescriptor DuplicateStandardInput();

// The status of the file at `path`, symbolic links followed; nothing, with
// the reason in errno, when the system cannot give it.
std::optional<struct stat> StatusOf(const std::string& path);

// Makes a write beyond the process's file-size limit fail with the system's
// error (EFBIG) instead of ending the process, so that a save cleans up.
void IgnoreFileSizeSignal();

// How many descriptors this process may hold open at once; nothing when
// there is no limit or it cannot be read.
std::optional<std::size_t> OpenFileLimit();
// Raises that limit as far as the system allows this process.
void RaiseOpenFileLimit();

}  // namespace notaline
