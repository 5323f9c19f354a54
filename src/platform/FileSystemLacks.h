// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// Whether a system call's refusal `error` means that the file system lacks
// the feature asked for, so that the next, less safe form of the step is to
// be tried: EINVAL (FUSE's answer to a rename that must not replace),
// EOPNOTSUPP (no unnamed files, no extended attributes), ENOSYS (fusefat's
// answer to a change of mode), EPERM (a file system that refuses links or
// modes altogether). Any other refusal is the step's failure.
bool NotSupportedHere(int error);

}  // namespace notaline
