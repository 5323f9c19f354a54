// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

namespace notaline {

// Whether `device` is served by fusefat, which scans the whole folder for
// each name it creates: a save of many files there works in small groups.
// Each device is looked up once per run, in the kernel's list of mounts.
bool IsFuseFat(dev_t device);

// Whether the open file `fd` lies on a FUSE file system: the file system's
// own answer (statfs), which needs no /proc.
bool IsOnFuse(int fd);

}  // namespace notaline
