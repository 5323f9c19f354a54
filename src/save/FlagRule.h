// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InodeFlags.h"
#include "save/GroupFolders.h"

#include <optional>
#include <string>

namespace notaline {

// A save makes a new file in the photo's folder and renames it over the
// photo. An immutable folder takes no new file; an append-only one takes it
// but lets it be neither renamed nor removed, so that every attempt would
// leave a hidden copy there that nobody can remove; an immutable or
// append-only photo cannot be replaced. Each is refused before anything is
// made, with ErrorKind::FlagForbidsSave naming `path` and saying which, so
// that a dry run, which goes as far, meets the same refusal.

// Refuses a new file in `folder` for the file at `path`.
void RequireFolderAllowsSave(const OpenFolder& folder, const std::string& path);

// Refuses the replacement of the photo at `path` whose inode flags are
// `flags` (none: its file system keeps none).
void RequirePhotoAllowsSave(const std::optional<InodeFlags>& flags, const std::string& path);

}  // namespace notaline
