// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <sys/stat.h>

namespace notaline {

// A save must not do what the user could not have done to the file in
// place: write a file that is not theirs and that they may not write. Its
// owner may, as they may lift the read-only state first. Raises "Cannot
// create file "%s". Permission denied" naming `path` where the saver may
// not; `name` is the file in the open `folder`, whose status is `status`.
void RequireWritableInPlace(int folder, const std::string& name, const struct stat& status, const std::string& path);

}  // namespace notaline
