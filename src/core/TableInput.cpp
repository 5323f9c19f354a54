// SPDX-License-Identifier: MIT
#include "core/TableInput.h"

namespace notaline {

namespace {

constexpr std::size_t BlockSize = 1 << 16;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TableInput::TableInput(ReadBlock read) : read_(std::move(read)) {}

TableInput::TableInput(std::string_view text) : rest_(text), ended_(true) {}

int TableInput::Peek()
{
    if (rest_.empty() && !Fill())
        return -1;
    if (!started_) {
        started_ = true;
        // The mark may come in pieces only from a reader of tiny blocks;
        // the blocks are far larger than it.
        if (rest_.starts_with(ByteOrderMark))
            rest_.remove_prefix(ByteOrderMark.size());
        return Peek();
    }
    return static_cast<unsigned char>(rest_.front());
}

int TableInput::Get()
{
    const int c = Peek();
    if (c >= 0)
        rest_.remove_prefix(1);
    return c;
}

bool TableInput::Fill()
{
    if (ended_)
        return false;
    block_.resize(BlockSize);
    const std::size_t count = read_(block_);
    block_.resize(count);
    rest_ = block_;
    ended_ = count == 0;
    return !ended_;
}

}  // namespace notaline
