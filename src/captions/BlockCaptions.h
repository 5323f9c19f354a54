// SPDX-License-Identifier: MIT
#pragma once

#include "captions/Captions.h"
#include "formats/Container.h"

#include <string_view>

namespace notaline {

// The caption fields of a photo's metadata blocks, whatever container they
// came from, the format's own description among them.
PhotoCaptions ReadBlockCaptions(const MetadataBlocks& blocks);

// The blocks with `text` (UTF-8) as the photo's description, by the rules
// SegmentsWithDescription follows (captions/DescriptionWriter.h), and the
// format's own description text changed where the photo has one; the
// comment stays. Raises as SegmentsWithDescription does.
MetadataBlocks BlocksDescribed(const MetadataBlocks& blocks, std::string_view text);

}  // namespace notaline
