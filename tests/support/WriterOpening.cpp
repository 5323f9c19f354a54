// SPDX-License-Identifier: MIT
#include "support/WriterOpening.h"

#include <chrono>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notaline::test {
namespace {

// Whether /proc/locks shows a lease on inode `inode` being broken.
bool LeaseBreaking(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    // The colon and the space enclose the number, so that inode 12 matches neither 112 nor 123.
    const std::string ofInode = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("LEASE") != std::string::npos && line.find("BREAKING") != std::string::npos
            && line.find(ofInode) != std::string::npos)
            return true;
    return false;
}

}  // namespace

WriterOpening::WriterOpening(const std::string& path)
{
    struct stat status {};
    // Taken before the thread starts; without a file there is no lease to watch for, and only the
    // end of the open ends the wait.
    const bool exists = ::stat(path.c_str(), &status) == 0;
    opening_ = std::thread([this, path] {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        // Set after fd_, so whoever sees true also sees the descriptor.
        done_ = true;
    });
    while (!done_ && !(exists && LeaseBreaking(status.st_ino)))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

WriterOpening::~WriterOpening()
{
    if (opening_.joinable())
        opening_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

int WriterOpening::Descriptor()
{
    if (opening_.joinable())
        opening_.join();
    // Hands the descriptor to the caller, who must close it; the destructor then finds -1, as does
    // a second call.
    return fd_.exchange(-1);
}

}  // namespace notaline::test
