// SPDX-License-Identifier: MIT
#include "platform/PageBuffer.h"

#include <cstdint>
#include <limits>
#include <utility>

#include <sys/mman.h>

namespace notaline {
namespace {

constexpr std::size_t HugePageSize = std::size_t{2} << 20;

}  // namespace

PageBuffer::~PageBuffer()
{
    Release();
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)),
      data_(std::exchange(other.data_, nullptr))
{
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

bool PageBuffer::Allocate(std::size_t bytes) noexcept
{
    Release();
    if (bytes > std::numeric_limits<std::size_t>::max() - HugePageSize)
        return false;
    // One huge page more than asked for, so that an aligned start fits; the
    // pages never touched cost no memory.
    const std::size_t size = bytes + HugePageSize;
    void* mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + HugePageSize - 1) & ~(HugePageSize - 1);
    mapping_ = mapping;
    mappingSize_ = size;
    data_ = reinterpret_cast<unsigned char*>(start);
    // Only advice: without huge pages the buffer works the same, if slower
    // to fill, so a refusal is of no concern.
    (void)::madvise(data_, bytes, MADV_HUGEPAGE);
    return true;
}

void PageBuffer::Release() noexcept
{
    if (mapping_ == nullptr)
        return;
    // munmap of a mapping we made fails only for arguments we never pass.
    (void)::munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    mappingSize_ = 0;
    data_ = nullptr;
}

}  // namespace notaline
