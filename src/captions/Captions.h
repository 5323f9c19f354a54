// SPDX-License-Identifier: MIT
#pragma once

// The captions layer reads and writes a photo's description fields (EXIF,
// XMP, IPTC) on its metadata blocks, whatever container they came from
// (formats/Container.h): it reads with readers of its own, orders the fields
// as the Metadata Working Group's guidelines ask, and edits a field where it
// lies, every other tag kept. It never touches a file: the blocks it builds
// go to the container's rewrite plan and through the one save.

#include "captions/CaptionError.h"
#include "formats/Container.h"

#include <optional>
#include <string>
#include <vector>

namespace notaline {

// Every caption field a photo's metadata blocks carry besides its comment,
// as UTF-8 text; none where the photo lacks the field.
struct PhotoCaptions {
    std::optional<std::string> ImageDescription;   // EXIF IFD0 0x010E
    std::optional<std::string> XmpDescription;     // XMP dc:description, its x-default entry
    std::optional<std::string> CaptionAbstract;    // IPTC 2:120
    std::optional<std::string> XPTitle;            // EXIF IFD0 0x9C9B, UTF-16LE
    std::optional<std::string> XPComment;          // EXIF IFD0 0x9C9C, UTF-16LE
    std::optional<std::string> UserComment;        // EXIF 0x9286, after its character set
    std::optional<std::string> FormatDescription;  // the format's own (PNG's Description text)
    bool HasIptc = false;
    // Whether the digest stored beside the IPTC matches it; none when there
    // is no digest. A mismatch means a program changed the IPTC without
    // keeping the XMP in step.
    std::optional<bool> IptcDigestMatches;
    // The blocks that could not be parsed; their fields are missing. A
    // damaged block is a warning for a read, never its failure.
    std::vector<CaptionFault> Damage;
};

// The caption fields of the blocks, whatever container they came from.
PhotoCaptions ReadCaptions(const MetadataBlocks& blocks);

// The photo's description in the Metadata Working Group's reading order:
// ImageDescription unless it is blank, then the XMP description, unless the
// IPTC digest shows the IPTC was changed after the XMP; an IPTC caption cut
// at its 2000-byte limit is taken whole from the XMP; the format's own
// description, which the guidelines do not know, last. None when there is none.
std::optional<std::string> MwgDescription(const PhotoCaptions& captions);

}  // namespace notaline
