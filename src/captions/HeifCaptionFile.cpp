// SPDX-License-Identifier: MIT
#include "captions/HeifCaptionFile.h"

#include "captions/DescriptionWriter.h"
#include "formats/HeifRewrite.h"

#include <optional>
#include <string_view>

namespace notaline {
namespace {

// The items' blocks as the JPEG segments' payloads the caption fields are
// read and edited in: each behind its segment's identifier.
std::optional<std::string> Behind(std::string_view identifier, const std::optional<std::string>& block)
{
    if (!block)
        return std::nullopt;
    return std::string(identifier) + *block;
}

std::optional<std::string> WithoutIdentifier(std::string_view identifier, const std::optional<std::string>& payload)
{
    if (!payload)
        return std::nullopt;
    return payload->substr(identifier.size());
}

CaptionSegments SegmentsOf(const HeifBlocks& blocks)
{
    return {Behind(ExifIdentifier, blocks.Tiff), Behind(XmpIdentifier, blocks.Xmp), std::nullopt};
}

}  // namespace

PhotoCaptions ReadHeifCaptions(const ReadBytesAt& read, std::uint64_t size)
{
    return ReadCaptions(SegmentsOf(BlocksOf(ReadHeifFile(read, size))));
}

MoreEdits HeifDescriptionEdits(std::string text)
{
    return [text = std::move(text)](const FileDescriptor& photo, std::uint64_t size) {
        const HeifFile file = ReadHeifFile(ReadFrom(photo), size);
        const CaptionSegments now = SegmentsWithDescription(SegmentsOf(BlocksOf(file)), text);
        return HeifBlockEdits(file,
                              {WithoutIdentifier(ExifIdentifier, now.Exif), WithoutIdentifier(XmpIdentifier, now.Xmp)});
    };
}

}  // namespace notaline
