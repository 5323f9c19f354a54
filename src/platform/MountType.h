// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <sys/types.h>

namespace notaline {

// The type of the file system mounted as `device`, as the kernel lists its
// mounts ("ext4", "fuseblk", "fuse.sshfs"…); empty when it cannot be told.
// Each device is looked up once per run.
std::string MountTypeOf(dev_t device);

// Whether `device` is served by fusefat, which a save must treat apart: its
// copies inside the kernel read zeros while another program has the source
// open, and each file it names scans the whole folder, so that many new
// files in one folder slow every later one.
bool IsFuseFat(dev_t device);

}  // namespace notaline
