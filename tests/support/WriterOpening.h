// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace notaline::test {

// Another program opening a file for writing in the middle of a save. While
// the save holds its read lease through its renames, the open waits for
// them; so it runs on a thread of its own, and the constructor returns once
// the kernel has told the save of the writer (the lease is breaking) or the
// open is done, whichever comes first: the save then goes on, and the open
// ends when the save lets it.
class WriterOpening {
public:
    explicit WriterOpening(const std::string& path);
    ~WriterOpening();
    WriterOpening(const WriterOpening&) = delete;
    WriterOpening& operator=(const WriterOpening&) = delete;

    // Whether the open has returned.
    bool Done() const { return done_; }
    // The descriptor the open gave, once it is done (-1 if it failed).
    int Descriptor();

private:
    std::atomic<int> fd_{-1};
    std::atomic<bool> done_{false};
    std::thread opening_;
};

}  // namespace notaline::test
