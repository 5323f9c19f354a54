// SPDX-License-Identifier: MIT
#include "formats/FileBytes.h"

#include "platform/Error.h"

#include <algorithm>

namespace notaline {

int FileBytes::Get()
{
    if (position_ >= size_)
        return -1;
    if (position_ < blockStart_ || position_ >= blockStart_ + blockLength_)
        Fill();
    return static_cast<unsigned char>(block_[position_++ - blockStart_]);
}

std::string FileBytes::Read(std::size_t count)
{
    if (count > size_ - std::min(position_, size_))
        throw StreamReadError();
    if (count == 0)
        return {};
    // Most payloads lie in the block the walk has read already, or in the
    // one it reads next.
    const bool inBlock = position_ >= blockStart_ && position_ + count <= blockStart_ + blockLength_;
    if (!inBlock && count <= block_.size()) {
        Fill();
        if (blockLength_ < count)  // the file shrank since it was opened
            throw StreamReadError();
    }
    if (count <= block_.size()) {
        const char* start = block_.data() + (position_ - blockStart_);
        position_ += count;
        return std::string(start, count);
    }
    std::string bytes(count, '\0');
    if (file_.ReadAt(bytes, position_) != count)
        throw StreamReadError();
    position_ += count;
    return bytes;
}

void FileBytes::Fill()
{
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), size_ - position_));
    blockLength_ = file_.ReadAt({block_.data(), wanted}, position_);
    blockStart_ = position_;
    if (blockLength_ == 0)  // the file shrank since it was opened
        throw StreamReadError();
}

}  // namespace notaline
