// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

namespace notaline {

// What changes when a file's content may have changed: a file replaced under
// its name is another file, one written in place changes its size or its
// modification time.
struct FileStamp {
    dev_t Device;
    ino_t Inode;
    off_t Size;
    std::int64_t ModifiedNs;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file a name leads to, symbolic links followed; none when
// it leads to nothing that can be looked at.
std::optional<FileStamp> StampOf(const std::string& path);

}  // namespace notaline
