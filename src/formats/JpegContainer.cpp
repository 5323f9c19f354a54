// SPDX-License-Identifier: MIT
#include "formats/JpegContainer.h"

#include "formats/JpegSegments.h"

#include <span>

namespace notaline {
namespace {

// A block of each kind, by the segment that carries it.
struct JpegBlock {
    int Marker;
    std::string_view Identifier;
    std::optional<std::string> MetadataBlocks::*Block;
    std::optional<SegmentRange> BlockPlaces::*Place;
};

constexpr JpegBlock JpegBlocks[] = {
    {CommentMarker, {}, &MetadataBlocks::Comment, &BlockPlaces::Comment},
    {App1Marker, ExifIdentifier, &MetadataBlocks::Exif, &BlockPlaces::Exif},
    {App1Marker, XmpIdentifier, &MetadataBlocks::Xmp, &BlockPlaces::Xmp},
    {App13Marker, PhotoshopIdentifier, &MetadataBlocks::Photoshop, &BlockPlaces::Photoshop},
};

constexpr const JpegBlock& CommentBlock = JpegBlocks[0];
constexpr const JpegBlock& ExifBlock = JpegBlocks[1];
constexpr const JpegBlock& XmpBlock = JpegBlocks[2];
constexpr const JpegBlock& PhotoshopBlock = JpegBlocks[3];

// The most a block of the kind holds: a segment's payload less its identifier.
BlockSpace SpaceFor(const JpegBlock& kind)
{
    return {MaxSegmentPayload - kind.Identifier.size(), true};
}

struct FoundBlocks {
    MetadataBlocks Blocks;
    BlockPlaces Places;
    // Where a new EXIF segment goes: after a JFIF segment that leads the
    // chain, else directly after the start-of-image marker.
    std::uint64_t NewSegmentsAt = StartOfImageSize;
};

// Takes the segment as the block it carries, where it is the first of its kind.
void Take(FileBytes& bytes, const SegmentRange& segment, const JpegBlock& kind, FoundBlocks& found)
{
    const std::uint64_t payloadAt = segment.Begin + SegmentHeaderSize;
    const std::uint64_t payloadSize = segment.End - payloadAt;
    if (found.Blocks.*kind.Block || payloadSize < kind.Identifier.size())
        return;
    bytes.Seek(payloadAt);
    if (bytes.Read(kind.Identifier.size()) != kind.Identifier)
        return;
    found.Blocks.*kind.Block = bytes.Read(payloadSize - kind.Identifier.size());
    found.Places.*kind.Place = segment;
    if (kind.Block == &MetadataBlocks::Exif)
        found.Places.ExifContentAt = payloadAt + kind.Identifier.size();
}

FoundBlocks FindBlocks(FileBytes& bytes)
{
    FoundBlocks found;
    if (!StartsWithStartOfImage(bytes))
        return found;
    ChainSegment segment;
    while (NextSegment(bytes, segment) == WalkEnd::Found && segment.Range.End <= bytes.Size()) {
        if (segment.Marker == App0Marker && segment.Range.Begin == StartOfImageSize)
            found.NewSegmentsAt = segment.Range.End;
        for (const JpegBlock& kind : JpegBlocks) {
            if (kind.Marker == segment.Marker)
                Take(bytes, segment.Range, kind, found);
        }
        bytes.Seek(segment.Range.End);
    }
    return found;
}

class JpegContainer final : public Container {
public:
    explicit JpegContainer(FoundBlocks found)
        : Container(std::move(found.Blocks), std::move(found.Places)), newSegmentsAt_(found.NewSegmentsAt)
    {
    }

    BlockRoom Room() const override { return JpegBlockRoom(); }

    std::vector<SegmentEdit> PlanEdits(const BlockRewrite& wanted) const override
    {
        std::vector<SegmentEdit> edits;
        const std::optional<std::string>& comment = wanted.Blocks.Comment;
        if (comment != Blocks().Comment) {
            const auto old = Places().Comment ? std::span(&*Places().Comment, 1) : std::span<const SegmentRange>();
            edits = CommentEdits(comment.value_or(""), old);
        }
        const std::uint64_t afterExif = Places().Exif ? Places().Exif->End : newSegmentsAt_;
        const bool exifKept = Blocks().Exif && wanted.Blocks.Exif;
        AddEdit(ExifBlock, wanted, newSegmentsAt_, exifKept ? ExifIdentifier.size() + wanted.ExifKeptInPlace : 0,
                edits);
        AddEdit(XmpBlock, wanted, afterExif, 0, edits);
        AddEdit(PhotoshopBlock, wanted, afterExif, 0, edits);
        SortEdits(edits);
        return edits;
    }

private:
    // The edit that takes the block of the kind to what `wanted` holds, where
    // its segment lies or, for a new one, at `insertAt`; none when it stays
    // as it is. `kept` bytes of the old payload keep their place in the new.
    void AddEdit(const JpegBlock& kind, const BlockRewrite& wanted, std::uint64_t insertAt, std::uint64_t kept,
                 std::vector<SegmentEdit>& edits) const
    {
        const std::optional<std::string>& now = wanted.Blocks.*kind.Block;
        if (now == Blocks().*kind.Block)
            return;
        const SegmentRange removed = (Places().*kind.Place).value_or(SegmentRange{insertAt, insertAt});
        std::string inserted = now ? SegmentOf(kind.Marker, std::string(kind.Identifier) + *now) : std::string();
        edits.push_back({removed, std::move(inserted), kept > 0 ? SegmentHeaderSize + kept : 0});
    }

    std::uint64_t newSegmentsAt_;
};

}  // namespace

BlockRoom JpegBlockRoom()
{
    return {SpaceFor(CommentBlock), SpaceFor(ExifBlock), SpaceFor(XmpBlock), SpaceFor(PhotoshopBlock), {}};
}

bool IsJpegHead(std::string_view head)
{
    return head.starts_with(JpegHead);
}

std::unique_ptr<Container> OpenJpegContainer(FileBytes& bytes)
{
    return std::make_unique<JpegContainer>(FindBlocks(bytes));
}

}  // namespace notaline
