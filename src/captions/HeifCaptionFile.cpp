// SPDX-License-Identifier: MIT
#include "captions/HeifCaptionFile.h"

#include "captions/DescriptionWriter.h"
#include "formats/HeifContainer.h"

#include <optional>
#include <string_view>

namespace notaline {
namespace {

// Where a HEIF's boxes are read: one block takes the headers, the meta box
// and most metadata items at once.
constexpr std::size_t HeadBlock = 64 * 1024;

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

CaptionSegments SegmentsOf(const MetadataBlocks& blocks)
{
    return {Behind(ExifIdentifier, blocks.Exif), Behind(XmpIdentifier, blocks.Xmp), std::nullopt};
}

}  // namespace

PhotoCaptions ReadHeifCaptions(const FileDescriptor& photo, std::uint64_t size)
{
    FileBytes bytes(photo, size, HeadBlock);
    return ReadCaptions(SegmentsOf(OpenHeifContainer(bytes)->Blocks()));
}

MoreEdits HeifDescriptionEdits(std::string text)
{
    return [text = std::move(text)](const FileDescriptor& photo, std::uint64_t size) {
        FileBytes bytes(photo, size, HeadBlock);
        const auto container = OpenHeifContainer(bytes);
        const CaptionSegments now = SegmentsWithDescription(SegmentsOf(container->Blocks()), text);
        BlockRewrite wanted;
        wanted.Blocks.Exif = WithoutIdentifier(ExifIdentifier, now.Exif);
        wanted.Blocks.Xmp = WithoutIdentifier(XmpIdentifier, now.Xmp);
        return container->PlanEdits(wanted);
    };
}

}  // namespace notaline
