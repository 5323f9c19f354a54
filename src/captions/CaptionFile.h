// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"
#include "formats/CommentRead.h"
#include "formats/RewritePlan.h"
#include "platform/FolderHandle.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// Every caption field of the photo, for display and for get --captions: its
// container is chosen by its content and its metadata blocks alone are
// read, never the picture data; a photo of no format the program knows has
// none. An error for a
// file that cannot be opened or read; a warning (PhotoCaptions's Damage)
// for metadata that cannot be parsed.
PhotoCaptions ReadPhotoCaptions(const FileInFolder& photo);
// The same of a photo open already, as for its comment's read, so that the
// two come from the one file.
PhotoCaptions ReadPhotoCaptions(const OpenPhoto& photo);

// The edits a save makes to write `text` (UTF-8) as the photo's description
// (captions/DescriptionWriter.h), as the photo's container plans them
// (formats/Container.h): each caption block rebuilt in its place, a new one
// put where the format puts it, one left empty taken out; none where the
// photo holds the text already or is of no format the program knows. The plan raises a CaptionError where the
// description cannot be written, so the photo is left whole.
MoreEdits DescriptionEdits(std::string text);

// The edits a save makes to a photo of another format than JPEG, as its
// container, which the content decides, plans them: `comment` as the
// comment where the format keeps one (an empty one removes it),
// `description` (UTF-8) as the description, each only where given. Every
// other byte stays. Raises as DescriptionEdits does, and as the container
// refuses what it cannot hold.
MoreEdits ContainerEdits(std::optional<std::string> comment, std::optional<std::string> description);

// The captions of a camera RAW file's XMP sidecar at `path` (formats/RawSidecar.h).
PhotoCaptions ReadSidecarCaptions(const std::string& path);

// The edits that write `description` (UTF-8) into an XMP sidecar, its packet
// edited where the description lies and every other property kept.
MoreEdits SidecarEdits(std::string description);

// A new sidecar holding `description` alone.
std::string NewSidecar(std::string_view description);

// Whether `more` plans any edit of the photo.
bool PlansEdits(const FileInFolder& photo, const MoreEdits& more);

}  // namespace notaline
