// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"

#include <string_view>

namespace notaline {

// The blocks with `text` (UTF-8) as the photo's description, as the Metadata
// Working Group's guidelines ask: EXIF ImageDescription and XMP
// dc:description always, each block made where the photo has none and the
// format can add one; IPTC Caption-Abstract only where the photo has IPTC
// already, with its digest updated; the format's own description where it
// keeps one. An empty text removes those fields. Every other tag stays; a
// block whose field already holds the text comes back as it was, and so do
// the comment and every block the format has no room for. The fields are
// edited where they lie; an XMP packet whose description is in another form
// is rebuilt by the description module, loaded then. Raises a CaptionError,
// before anything is built, for a block that is damaged, an EXIF that cannot
// be changed without altering another tag, or a block that would grow past
// the room the format gives it (SegmentTooLong); an Error of the kind
// ModuleNotLoaded where the module is needed and cannot be loaded.
MetadataBlocks BlocksWithDescription(const MetadataBlocks& blocks, std::string_view text, const BlockRoom& room);

// What a rewrite of the container's photo with `text` as its description
// leaves in the file (BlocksWithDescription), for its PlanEdits.
BlockRewrite DescriptionRewrite(const Container& container, std::string_view text);

}  // namespace notaline
