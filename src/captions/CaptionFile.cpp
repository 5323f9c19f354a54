// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"

#include "captions/DescriptionWriter.h"
#include "formats/Container.h"
#include "formats/FileBytes.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <memory>

namespace notaline {
namespace {

// The block a walk over a photo's metadata reads at once: the header
// segments of most photos lie within it, so that the walk costs one read.
// No more than the photo's size is taken.
constexpr std::uint64_t MetadataBlockSize = 64 * 1024;

std::size_t MetadataBlockFor(std::uint64_t size)
{
    return static_cast<std::size_t>(std::min(MetadataBlockSize, size));
}

std::uint64_t SizeOf(const OpenPhoto& photo)
{
    return static_cast<std::uint64_t>(photo.Status.st_size);
}

}  // namespace

PhotoCaptions ReadPhotoCaptions(const FileInFolder& photo)
{
    return ReadPhotoCaptions(OpenPhotoForReading(photo));
}

PhotoCaptions ReadPhotoCaptions(const OpenPhoto& photo)
{
    FileBytes bytes(photo.File, SizeOf(photo), MetadataBlockFor(SizeOf(photo)));
    const std::unique_ptr<Container> container = OpenContainer(bytes);
    return container ? ReadCaptions(container->Blocks()) : PhotoCaptions{};
}

MoreEdits DescriptionEdits(std::string text)
{
    return [text = std::move(text)](const FileDescriptor& photo, std::uint64_t size) {
        FileBytes bytes(photo, size, MetadataBlockFor(size));
        const std::unique_ptr<Container> container = OpenContainer(bytes);
        return container ? container->PlanEdits(DescriptionRewrite(*container, text)) : std::vector<SegmentEdit>();
    };
}

bool PlansEdits(const FileInFolder& photo, const MoreEdits& more)
{
    const OpenPhoto opened = OpenPhotoForReading(photo);
    return !more(opened.File, SizeOf(opened)).empty();
}

}  // namespace notaline
