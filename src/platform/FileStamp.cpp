// SPDX-License-Identifier: MIT
#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace notaline {

// Takes every field from one stat call and joins seconds and nanoseconds into one count: 2 s and 5
// ns give 2000000005.
std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size,
                     std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace notaline
