// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace notaline {

// The text of a table as it comes in, a block at a time, so that a table is
// parsed while it is read: input that is no table (/dev/zero, `yes`) ends
// the read at its first bytes instead of filling the memory, and a table
// costs the memory of its rows, not of its text besides. A UTF-8 byte-order
// mark before the table, as spreadsheets write it, is skipped.
class TableInput {
public:
    // Fills the span with the next bytes and answers how many; 0 at the end.
    using ReadBlock = std::function<std::size_t(std::span<char>)>;

    explicit TableInput(ReadBlock read);
    // The whole text at once.
    explicit TableInput(std::string_view text);

    // The next byte, as an unsigned char, or -1 at the end.
    int Peek();
    int Get();
    bool AtEnd() { return Peek() < 0; }

private:
    bool Fill();

    ReadBlock read_;
    std::string block_;
    std::string_view rest_;  // what is left of the block
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace notaline
