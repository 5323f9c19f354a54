// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace notaline::test {

// The flushes a save asks of the system.
enum class Flush {
    File,        // fsync
    FileSystem,  // syncfs
};

// A test program that uses this has its own fsync and syncfs in place of the
// C library's. While a stand-in is in scope, the flush it stands for runs it
// instead and gives its result; otherwise the system call runs. So a test
// acts at the very moment a save flushes, or makes the flush fail.
class FlushStandIn {
public:
    FlushStandIn(Flush flush, std::function<int(int fd)> standIn);
    ~FlushStandIn();
    FlushStandIn(const FlushStandIn&) = delete;
    FlushStandIn& operator=(const FlushStandIn&) = delete;

private:
    Flush flush_;
};

// The system's own flush, for a stand-in that acts and then flushes.
int SystemFlush(Flush flush, int fd);

}  // namespace notaline::test
