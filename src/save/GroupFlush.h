// SPDX-License-Identifier: MIT
#pragma once

#include <span>

namespace notaline {

class StagedReplacement;

// Puts the new content of every staged replacement on disk before any of
// them is committed: a file system that holds one of them flushes that file
// alone (fsync); one that holds several is flushed once for all of them
// (syncfs), which costs about as much as a single file's flush; where the
// file system refuses that as unsupported, or takes it and flushes nothing
// (FUSE), each file is flushed alone. A
// replacement whose flush failed raises "Stream write error" with the
// system's reason at its commit.
void FlushStaged(std::span<StagedReplacement* const> staged);

// Puts the renames of committed replacements on disk, or the removal of the
// old files they set aside: each folder once, or once per file system where
// one holds several of the folders (each folder alone on FUSE).
void FlushFolders(std::span<StagedReplacement* const> committed);

}  // namespace notaline
