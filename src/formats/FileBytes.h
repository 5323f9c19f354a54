// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace notaline {

// The bytes of an open file seen at the size it had when it was opened, read
// a block at a time: a walk over a file's structure reads a few bytes of each
// part and skips the rest, so neither a read nor a rewrite holds the picture
// data in memory. The caller picks the block's size: a walk that reads every
// header segment takes them in one read where they lie together. A read that
// fails is a "Stream read error" (ErrorKind::ReadFailed with the system's
// code), and so is data that ends early (with code 0).
class FileBytes {
public:
    static constexpr std::size_t SmallBlock = 4096;
    // For a walk over a whole container whose parts lie all over a small
    // file (a PNG's text chunks behind its picture): one read of most photos.
    static constexpr std::size_t WholeBlock = 64 * 1024;

    FileBytes(const FileDescriptor& file, std::uint64_t size, std::size_t blockSize = SmallBlock)
        : file_(file), size_(size), block_(blockSize, '\0')
    {
    }

    std::uint64_t Size() const { return size_; }
    std::uint64_t Position() const { return position_; }
    // Where the next byte is taken; past the end, there is none.
    void Seek(std::uint64_t position) { position_ = position; }
    void Skip(std::uint64_t count) { position_ += count; }

    // The next byte, or -1 at the end.
    int Get();
    // The next `count` bytes; a read error when the data ends first.
    std::string Read(std::size_t count);

private:
    void Fill();

    const FileDescriptor& file_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::uint64_t blockStart_ = 0;  // the file offset of the block's first byte
    std::size_t blockLength_ = 0;
    std::string block_;
};

// Where a part of a file lies, [Begin, End): a JPEG segment from its marker
// to the end of its payload, or any other format's unit (a chunk, a box).
struct SegmentRange {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;
};

}  // namespace notaline
