// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace notaline {

class FileDescriptor;

// Copies `count` bytes of the open file `source`, from `offset` on, to the
// end of `target`. The kernel copies them by itself where it can, without
// the bytes passing through this process; between file systems where it
// cannot, they go through a buffer. A source that ends first is a "Stream
// read error", a target that cannot take them a "Stream write error".
void CopyRange(const FileDescriptor& source, std::uint64_t offset, std::uint64_t count, const FileDescriptor& target);

}  // namespace notaline
