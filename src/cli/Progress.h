// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

namespace notaline::cli {

// One line on standard error, rewritten in place, that shows how many files
// are done, of how many where that is known. It is taken away when the work
// ends.
class Progress {
public:
    // Shows nothing unless `shown` is set.
    Progress(std::optional<std::size_t> total, bool shown);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more file is done.
    void Advance();
    // Takes the line away, so that a message can take its place; the next
    // Advance draws it again below.
    void Clear();

private:
    std::optional<std::size_t> total_;
    std::size_t done_ = 0;
    bool shown_;
    bool drawn_ = false;
};

}  // namespace notaline::cli
