// SPDX-License-Identifier: MIT
#include "formats/HeifContainer.h"

#include "formats/HeifRewrite.h"
#include "formats/IsobmffError.h"

#include <algorithm>

namespace notaline {
namespace {

// The most a metadata item can hold: what the read takes in memory.
constexpr std::size_t LargestItem = 64 * 1024 * 1024;

ReadBytesAt ReadFrom(FileBytes& bytes)
{
    return [&bytes](std::uint64_t offset, std::size_t count) {
        bytes.Seek(offset);
        return bytes.Read(
            static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.Size() - std::min(offset, bytes.Size()))));
    };
}

MetadataBlocks BlocksFound(const HeifBlocks& blocks)
{
    return {.Exif = blocks.Tiff, .Xmp = blocks.Xmp};
}

// Where the EXIF item's data lies, where it is one extent in the file.
BlockPlaces PlacesFound(const HeifFile& file)
{
    BlockPlaces places;
    if (!file.Exif)
        return places;
    const ItemLocation* item = file.Meta.LocationOf(file.Exif->Id);
    if (item->Construction != ItemConstruction::FileOffset || item->Extents.size() != 1)
        return places;
    const std::uint64_t begin = item->BaseOffset + item->Extents.front().Offset;
    places.Exif = SegmentRange{begin, begin + file.Exif->Data.size()};
    places.ExifContentAt = begin + file.Exif->Data.size() - BlocksOf(file).Tiff->size();
    return places;
}

class HeifContainer final : public Container {
public:
    explicit HeifContainer(HeifFile file)
        : Container(BlocksFound(BlocksOf(file)), PlacesFound(file)), file_(std::move(file))
    {
    }

    BlockRoom Room() const override { return {.Exif = {LargestItem, true}, .Xmp = {LargestItem, true}}; }

    std::vector<SegmentEdit> PlanEdits(const BlockRewrite& wanted) const override
    {
        const MetadataBlocks& now = wanted.Blocks;
        if (now.Comment || now.Photoshop || now.FormatText)
            throw IsobmffError(IsobmffFault::UnsupportedLayout);
        return HeifBlockEdits(file_, {now.Exif, now.Xmp});
    }

private:
    HeifFile file_;
};

}  // namespace

std::unique_ptr<Container> OpenHeifContainer(FileBytes& bytes)
{
    // The first block read at once: the top-level boxes' headers, the meta
    // box and often the metadata items lie in it.
    bytes.Seek(0);
    bytes.Get();
    return std::make_unique<HeifContainer>(ReadHeifFile(ReadFrom(bytes), bytes.Size()));
}

}  // namespace notaline
