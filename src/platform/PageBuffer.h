// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace notaline {

// Zeroed memory mapped straight from the kernel, for bitmaps of tens of
// megabytes. It starts on a 2 MiB boundary with transparent huge pages asked
// for: faulting such a bitmap in 4 KiB at a time can cost more than decoding
// the picture into it.
class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer();
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    // Replaces the buffer with `bytes` zero bytes; false, and empty, when the
    // system refuses the memory. Never throws, so it may run inside C
    // callbacks.
    bool Allocate(std::size_t bytes) noexcept;

    // Null while empty.
    unsigned char* data() const { return data_; }

private:
    void Release() noexcept;

    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    unsigned char* data_ = nullptr;
};

}  // namespace notaline
