// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Container.h"
#include "formats/FileBytes.h"
#include "formats/PngChunks.h"
#include "formats/RewritePlan.h"

#include <optional>
#include <string>
#include <vector>

namespace notaline {

// A PNG's metadata blocks and the chunks they came from. EXIF is taken from
// the eXIf chunk, or else from the raw profile ImageMagick wrote before
// there was one; XMP from the iTXt of its keyword; IPTC from its raw
// profile; the description and the comment from the text chunks of those
// keywords. Where a keyword comes more than once the first counts.
struct PngLayout {
    MetadataBlocks Blocks;
    std::optional<PngChunk> Exif;
    std::optional<PngChunk> Xmp;
    std::optional<PngChunk> Photoshop;
    std::optional<PngChunk> Description;
    std::optional<PngChunk> Comment;
    // The raw profiles' texts, whose name lines a rewrite keeps, and the
    // keyword of an EXIF profile; empty where EXIF is in an eXIf chunk.
    std::string ExifProfile;
    std::string ExifProfileKeyword;
    std::string PhotoshopProfile;
    // Where new chunks go: ahead of the picture data and of APNG's
    // animation chunks.
    std::uint64_t NewChunksAt = 0;
};

// The layout of a PNG whose chain WalkPngChunks gives; ErrorKind::DamagedPhoto
// as it says, and for a metadata chunk whose CRC or text is broken.
PngLayout ReadPngLayout(FileBytes& bytes);

// The edits that give the PNG the blocks `now`: each changed block's chunk
// replaced where it lies (in its own kind where that holds the new text), a
// new one inserted ahead of the picture data, one that is gone taken out.
// Every other chunk keeps its bytes and its place.
std::vector<SegmentEdit> PngEdits(const PngLayout& layout, const MetadataBlocks& now);

}  // namespace notaline
