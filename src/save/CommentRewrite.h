// SPDX-License-Identifier: MIT
#pragma once

#include "formats/RewritePlan.h"
#include "save/StagedReplacement.h"

#include <string_view>

namespace notaline {

// Writes the photo's new content beside it: `payload` as its comment
// directly after the first two bytes (an empty one removes the comment), the
// comment segments `replaced` names taken out, every other byte copied from
// the same open file whose segments were read. Everything that can fail is
// checked before anything is written: the name failure, a payload over
// MaxCommentPayload bytes, a file that cannot be read, is shorter than 2
// bytes, does not begin with FF D8 FF or whose comment runs past its end.
// The photo is untouched until the staged replacement is committed; a read
// that ends early, or fails while the file's status moves, is
// ChangedDuringSave. `folders` holds the folders open for the group of saves.
// `more` adds its edits (captions/CaptionFile.h).
StagedReplacement StageCommentRewrite(const FileInFolder& photo, std::string_view payload, GroupFolders& folders,
                                      CommentsReplaced replaced = CommentsReplaced::First, const MoreEdits& more = {});

// Every check of StageCommentRewrite, and the making of the new file beside
// the photo with the old one's owner and attributes, which meets the
// folder's and the file's permissions as a save would; the new file is
// dropped before anything is written into it. Raises what
// StageCommentRewrite would raise at those steps.
void CheckCommentRewrite(const FileInFolder& photo, std::string_view payload,
                         CommentsReplaced replaced = CommentsReplaced::First, const MoreEdits& more = {});

// Writes the new content of a photo of another format than JPEG beside
// it: the edits `plan` makes from the same open file they are copied from,
// every other byte kept. The plan raises, before anything is written, where
// the photo cannot be rewritten; reads as StageCommentRewrite.
StagedReplacement StageContainerRewrite(const FileInFolder& photo, GroupFolders& folders, const MoreEdits& plan);

// Every check of StageContainerRewrite and the making of the new file, as
// CheckCommentRewrite.
void CheckContainerRewrite(const FileInFolder& photo, const MoreEdits& plan);

// Carries `plan` out into `staged` from `source`, the old file as it was
// opened with `status`. A read that ends early, or fails while the file's
// status moves, is ChangedDuringSave naming `path`.
void WritePlan(StagedReplacement& staged, const RewritePlan& plan, const FileDescriptor& source,
               const struct stat& status, const std::string& path);

}  // namespace notaline
