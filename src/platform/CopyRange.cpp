// SPDX-License-Identifier: MIT
#include "platform/CopyRange.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <unistd.h>

namespace notaline {
namespace {

// The block size of a copy that the kernel cannot do by itself.
constexpr std::size_t CopyBlock = 1 << 16;

// The copy through this process, for file systems between which the kernel
// does not copy by itself.
void CopyThroughBuffer(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count,
                       const FileDescriptor& target)
{
    std::vector<char> buffer(CopyBlock);
    while (count > 0) {
        const std::size_t wanted = std::min<std::uint64_t>(count, buffer.size());
        const std::size_t got = source.ReadAt({buffer.data(), wanted}, offset);
        if (got == 0)  // the source ended early
            throw StreamReadError();
        target.WriteAll({buffer.data(), got});
        offset += got;
        count -= got;
    }
}

}  // namespace

// File systems that cannot copy between each other (EXDEV, EINVAL,
// EOPNOTSUPP) or kernels without the call (ENOSYS) get the copy through a
// buffer.
void CopyRange(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count, const FileDescriptor& target)
{
    auto position = static_cast<off_t>(offset);
    while (count > 0) {
        const ssize_t copied = ::copy_file_range(source.get(), &position, target.get(), nullptr, count, 0);
        if (copied > 0) {
            count -= static_cast<std::uint64_t>(copied);
            continue;
        }
        if (copied == 0)  // the source ended before the count: it shrank since it was looked at
            throw StreamReadError();
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) {
            CopyThroughBuffer(source, static_cast<std::uint64_t>(position), count, target);
            return;
        }
        throw StreamWriteError(errno);
    }
}

}  // namespace notaline
