// SPDX-License-Identifier: MIT
#include "captions/BlockCaptions.h"

#include "captions/DescriptionWriter.h"
#include "formats/JpegContainer.h"

#include <optional>
#include <string>

// The caption readers and edits take the blocks as a JPEG's segments hold
// them, behind their identifiers; a container's blocks come without.

namespace notaline {

namespace {

// Puts the JPEG identifiers in front of a photo's bare EXIF, XMP and Photoshop blocks, so that
// caption code working on segments can take them, and cuts them off again afterwards. Reading and
// rewriting both go in through SegmentsOf; a rewrite then strips each rebuilt segment into a copy
// of the blocks. The format's own text has no identifier and travels beside the segments.
std::optional<std::string> Identified(std::string_view identifier, const std::optional<std::string>& block)
{
    if (!block)
        return std::nullopt;
    return std::string(identifier) + *block;
}

// Cuts by length without comparing bytes, so the payload must begin with this very identifier.
std::optional<std::string> Unidentified(std::string_view identifier, const std::optional<std::string>& payload)
{
    if (!payload)
        return std::nullopt;
    return payload->substr(identifier.size());
}

CaptionSegments SegmentsOf(const MetadataBlocks& blocks)
{
    return {Identified(ExifIdentifier, blocks.Exif), Identified(XmpIdentifier, blocks.Xmp),
            Identified(PhotoshopIdentifier, blocks.Photoshop)};
}

}  // namespace

PhotoCaptions ReadBlockCaptions(const MetadataBlocks& blocks)
{
    PhotoCaptions captions = ReadCaptions(SegmentsOf(blocks));
    captions.FormatDescription = blocks.FormatText;
    return captions;
}

MetadataBlocks BlocksDescribed(const MetadataBlocks& blocks, std::string_view text)
{
    const CaptionSegments segments = SegmentsWithDescription(SegmentsOf(blocks), text);
    MetadataBlocks now = blocks;
    now.Exif = Unidentified(ExifIdentifier, segments.Exif);
    now.Xmp = Unidentified(XmpIdentifier, segments.Xmp);
    now.Photoshop = Unidentified(PhotoshopIdentifier, segments.Photoshop);
    // Tests the old blocks, so a photo without such a text gains none.
    if (blocks.FormatText)
        now.FormatText = text.empty() ? std::nullopt : std::optional<std::string>(text.substr(0, text.find('\0')));
    return now;
}

}  // namespace notaline
