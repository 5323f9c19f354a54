// SPDX-License-Identifier: MIT
#include "formats/PngContainer.h"

#include "formats/PngChunks.h"
#include "formats/PngMetadata.h"

namespace notaline {

namespace {

// A chunk holds at most 2^31 - 1 bytes; its text a little less.
constexpr std::size_t LargestChunk = 0x7FFFFFFF - 1024;

std::optional<SegmentRange> PlaceOf(const std::optional<PngChunk>& chunk)
{
    return chunk ? std::optional(chunk->Place) : std::nullopt;
}

BlockPlaces PlacesOf(const PngLayout& layout)
{
    return {PlaceOf(layout.Comment),   PlaceOf(layout.Exif),        PlaceOf(layout.Xmp),
            PlaceOf(layout.Photoshop), PlaceOf(layout.Description), 0};
}

class PngContainer : public Container {
public:
    explicit PngContainer(PngLayout layout) : Container(layout.Blocks, PlacesOf(layout)), layout_(std::move(layout)) {}

    BlockRoom Room() const override
    {
        // The IPTC and the description are written only where the photo
        // has them: no reader looks for a new one.
        return {{LargestChunk, true},
                {LargestChunk, true},
                {LargestChunk, true},
                {LargestChunk, false},
                {LargestChunk, false}};
    }

    std::vector<SegmentEdit> PlanEdits(const BlockRewrite& wanted) const override
    {
        return PngEdits(layout_, wanted.Blocks);
    }

private:
    PngLayout layout_;
};

}  // namespace

bool IsPngHead(std::string_view head)
{
    return head.starts_with(PngSignature);
}

std::unique_ptr<Container> OpenPngContainer(FileBytes& bytes)
{
    return std::make_unique<PngContainer>(ReadPngLayout(bytes));
}

}  // namespace notaline
