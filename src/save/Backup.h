// SPDX-License-Identifier: MIT
#pragma once

#include "save/StagedReplacement.h"

#include <optional>
#include <string>

namespace notaline {

// The backup copy of the file `photo`, staged as a new file NAME.bak beside
// it (in the folder held open, for a file a walk found): the file's content, owner, group, mode without the read-only
// state, modification time and extended attributes, flushed like the others
// and named by its commit, which refuses a name that exists. Nothing when a
// regular file of the photo's owner has that name already: the oldest backup
// is kept; an empty file is no backup, and is replaced. Anything else under
// the name (a folder, a link, a pipe, a socket, a device, another user's
// file) refuses the save: ErrorKind::BackupNameTaken, "Cannot create file
// "NAME.bak". The backup's name is taken by a folder" and the like. Errors
// name the backup, except a photo that cannot be opened. So does a backup
// that is not a whole JPEG where the photo is one (WholeJpeg.h: what a power
// cut left of one, or another file of the user's): "The backup's name is taken by a damaged
// backup, not a whole JPEG"; the user removes or renames it.
std::optional<StagedReplacement> StageBackup(const FileInFolder& photo, GroupFolders& folders);

}  // namespace notaline
