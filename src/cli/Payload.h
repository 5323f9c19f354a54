// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace notaline::cli {

// The bytes of the file at `path`, or of standard input when it is "-", a
// block at a time, unchanged. Raises "Cannot open file "%s". %s", or
// "Cannot read file "%s". %s" (for "-", "Cannot read standard input. %s")
// with the system's reason.
class PayloadStream {
public:
    explicit PayloadStream(const std::string& path);

    // Fills the block with the next bytes and answers how many; 0 at the end.
    std::size_t Read(std::span<char> block);

private:
    std::string path_;
    FileDescriptor file_;
};

// Every byte of the PayloadStream of `path`, or at most `limit` bytes.
std::string ReadPayload(const std::string& path, std::size_t limit = SIZE_MAX);

}  // namespace notaline::cli
