// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"

#include "captions/BlockCaptions.h"
#include "captions/DescriptionWriter.h"
#include "captions/ExifDescriptionEdit.h"
#include "formats/CommentRead.h"
#include "formats/Container.h"
#include "formats/RewritePlan.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

namespace notaline {
namespace {

constexpr int App0 = 0xE0;
constexpr int App1 = 0xE1;
constexpr int App13 = 0xED;
constexpr int StartOfScan = 0xDA;
constexpr int EndOfImage = 0xD9;
constexpr std::uint64_t AfterStartOfImage = 2;

// The caption segments of a photo, the first of each kind on its chain,
// and where they lie.
struct LocatedCaptions {
    CaptionSegments Payloads;
    std::optional<SegmentRange> Exif;
    std::optional<SegmentRange> Xmp;
    std::optional<SegmentRange> Photoshop;
    // Where a new EXIF segment goes: after a JFIF segment that leads the
    // chain, else directly after the start-of-image marker.
    std::uint64_t NewSegmentsAt = AfterStartOfImage;
};

void Take(int marker, std::string payload, SegmentRange place, LocatedCaptions& found)
{
    const auto take = [&](std::optional<std::string>& slot, std::optional<SegmentRange>& where) {
        if (!slot) {
            slot = std::move(payload);
            where = place;
        }
    };
    switch (CaptionSegmentKindOf(marker, payload)) {
    case CaptionSegmentKind::Exif:
        return take(found.Payloads.Exif, found.Exif);
    case CaptionSegmentKind::Xmp:
        return take(found.Payloads.Xmp, found.Xmp);
    case CaptionSegmentKind::Photoshop:
        return take(found.Payloads.Photoshop, found.Photoshop);
    case CaptionSegmentKind::None:
        return;
    }
}

// The photo's first bytes, read at once: the header segments of most photos
// lie within them, so that a walk over the chain costs one read rather than
// two a segment. What lies further is read where it lies.
class ChainBytes {
public:
    static constexpr std::size_t HeadSize = 64 * 1024;

    ChainBytes(const FileDescriptor& file, std::uint64_t size)
        : file_(file), head_(std::min<std::uint64_t>(size, HeadSize), '\0')
    {
        head_.resize(file_.ReadAt(head_, 0));
    }

    // Fills `buffer` from `offset` on; answers how many bytes came.
    std::size_t ReadAt(std::span<char> buffer, std::uint64_t offset) const
    {
        if (offset > head_.size() || buffer.size() > head_.size() - offset)
            return file_.ReadAt(buffer, offset);
        std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
        return buffer.size();
    }

private:
    const FileDescriptor& file_;
    std::string head_;
};

// Follows the segment chain ahead of the picture data, marker by marker and
// length by length; the walk stops at anything that is not a well-formed
// segment, so nothing is taken on a guess.
LocatedCaptions LocateCaptions(const FileDescriptor& file, std::uint64_t size)
{
    LocatedCaptions found;
    const ChainBytes bytes(file, size);
    std::uint64_t at = AfterStartOfImage;
    unsigned char head[4];
    while (at + SegmentHeaderSize <= size && bytes.ReadAt({reinterpret_cast<char*>(head), 4}, at) == 4
           && head[0] == 0xFF) {
        const int marker = head[1];
        if (marker == StartOfScan || marker == EndOfImage || marker == 0xFF || marker == 0x00)
            break;
        const std::size_t length = head[2] << 8 | head[3];
        if (length < 2 || at + 2 + length > size)
            break;
        const SegmentRange place{at, at + 2 + length};
        if (marker == App0 && at == AfterStartOfImage)
            found.NewSegmentsAt = place.End;
        if (marker == App1 || marker == App13) {
            std::string payload(length - 2, '\0');
            if (bytes.ReadAt(payload, at + SegmentHeaderSize) != payload.size())
                throw StreamReadError();
            Take(marker, std::move(payload), place, found);
        }
        at = place.End;
    }
    return found;
}

// The edit that takes a segment from `old` to `now`, where it lies or, for a
// new one, at `insertAt`; none when it stays as it is. `kept` bytes of the
// old payload keep their place in the new one.
void AddEdit(int marker, const std::optional<std::string>& old, const std::optional<std::string>& now,
             const std::optional<SegmentRange>& where, std::uint64_t insertAt, std::size_t kept,
             std::vector<SegmentEdit>& edits)
{
    if (old == now)
        return;
    const SegmentRange removed = where.value_or(SegmentRange{insertAt, insertAt});
    edits.push_back({removed, now ? SegmentOf(marker, *now) : std::string(), kept > 0 ? SegmentHeaderSize + kept : 0});
}

std::vector<SegmentEdit> EditsFor(const LocatedCaptions& captions, std::string_view text)
{
    const CaptionSegments& old = captions.Payloads;
    const CaptionSegments now = SegmentsWithDescription(old, text);
    const std::uint64_t afterExif = captions.Exif ? captions.Exif->End : captions.NewSegmentsAt;
    std::vector<SegmentEdit> edits;
    const std::size_t exifKept = old.Exif && now.Exif ? ExifPayloadKept(*old.Exif, *now.Exif) : 0;
    AddEdit(App1, old.Exif, now.Exif, captions.Exif, captions.NewSegmentsAt, exifKept, edits);
    AddEdit(App1, old.Xmp, now.Xmp, captions.Xmp, afterExif, 0, edits);
    AddEdit(App13, old.Photoshop, now.Photoshop, captions.Photoshop, afterExif, 0, edits);
    return edits;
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
    FileBytes head(photo.File, SizeOf(photo));
    const std::optional<PhotoFormat> format = FormatOfContent(head);
    if (format && *format != PhotoFormat::Jpeg) {
        FileBytes bytes(photo.File, SizeOf(photo), FileBytes::WholeBlock);
        return ReadBlockCaptions(OpenContainer(bytes)->Blocks());
    }
    return ReadCaptions(LocateCaptions(photo.File, SizeOf(photo)).Payloads);
}

MoreEdits DescriptionEdits(std::string text)
{
    return [text = std::move(text)](const FileDescriptor& photo, std::uint64_t size) {
        return EditsFor(LocateCaptions(photo, size), text);
    };
}

MoreEdits ContainerEdits(std::optional<std::string> comment, std::optional<std::string> description)
{
    return [comment = std::move(comment), description = std::move(description)](const FileDescriptor& file,
                                                                                std::uint64_t size) {
        FileBytes bytes(file, size, FileBytes::WholeBlock);
        const std::unique_ptr<Container> container = OpenContainer(bytes);
        if (!container)
            throw Error(ErrorKind::DamagedPhoto, {}, 0, "it is of no photo format the program knows");
        BlockRewrite wanted{container->Blocks()};
        if (description)
            wanted.Blocks = BlocksDescribed(wanted.Blocks, *description);
        if (comment && container->Room().Comment.Largest > 0)
            wanted.Blocks.Comment = comment->empty() ? std::nullopt : comment;
        return container->PlanEdits(wanted);
    };
}

namespace {

// A sidecar's packet, read whole: it is small, and nothing else.
std::string SidecarPacket(const FileDescriptor& file, std::uint64_t size)
{
    constexpr std::uint64_t LargestSidecar = 64 * 1024 * 1024;
    if (size > LargestSidecar)
        throw Error(ErrorKind::LayoutNotWritable, {}, 0, "an XMP sidecar over 64 MiB is not read");
    FileBytes bytes(file, size);
    return bytes.Read(static_cast<std::size_t>(size));
}

}  // namespace

PhotoCaptions ReadSidecarCaptions(const std::string& path)
{
    const OpenPhoto sidecar = OpenPhotoForReading(path);
    return ReadBlockCaptions({.Xmp = SidecarPacket(sidecar.File, SizeOf(sidecar))});
}

MoreEdits SidecarEdits(std::string description)
{
    return [description = std::move(description)](const FileDescriptor& file, std::uint64_t size) {
        const std::string packet = SidecarPacket(file, size);
        const std::optional<std::string> now = BlocksDescribed({.Xmp = packet}, description).Xmp;
        if (now == packet)
            return std::vector<SegmentEdit>{};
        return std::vector<SegmentEdit>{{{0, size}, now.value_or(""), 0}};
    };
}

std::string NewSidecar(std::string_view description)
{
    return BlocksDescribed({}, description).Xmp.value_or("");
}

bool PlansEdits(const FileInFolder& photo, const MoreEdits& more)
{
    const OpenPhoto opened = OpenPhotoForReading(photo);
    return !more(opened.File, SizeOf(opened)).empty();
}

}  // namespace notaline
