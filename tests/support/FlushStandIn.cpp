// SPDX-License-Identifier: MIT
#include "support/FlushStandIn.h"

#include <utility>

#include <sys/syscall.h>
#include <unistd.h>

namespace notaline::test {
namespace {

std::function<int(int fd)>& StandInFor(Flush flush)
{
    static std::function<int(int fd)> file;
    static std::function<int(int fd)> fileSystem;
    return flush == Flush::File ? file : fileSystem;
}

int Run(Flush flush, int fd)
{
    const std::function<int(int fd)>& standIn = StandInFor(flush);
    return standIn ? standIn(fd) : SystemFlush(flush, fd);
}

}  // namespace

FlushStandIn::FlushStandIn(Flush flush, std::function<int(int fd)> standIn) : flush_(flush)
{
    StandInFor(flush_) = std::move(standIn);
}

FlushStandIn::~FlushStandIn()
{
    StandInFor(flush_) = nullptr;
}

int SystemFlush(Flush flush, int fd)
{
    return static_cast<int>(::syscall(flush == Flush::File ? SYS_fsync : SYS_syncfs, fd));
}

}  // namespace notaline::test

// They take the C library's place for the whole test program, the code under
// test included, which calls them as ever.
extern "C" int fsync(int fd)
{
    return notaline::test::Run(notaline::test::Flush::File, fd);
}

extern "C" int syncfs(int fd) noexcept
{
    return notaline::test::Run(notaline::test::Flush::FileSystem, fd);
}
