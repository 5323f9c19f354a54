// SPDX-License-Identifier: MIT
#include "captions/CaptionFile.h"

#include "captions/DescriptionWriter.h"
#include "comment/JpegSegments.h"
#include "comment/RewritePlan.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace notaline {
namespace {

constexpr int App0 = 0xE0;
constexpr int App1 = 0xE1;
constexpr int App13 = 0xED;

// The caption segments of a photo, the first of each kind on its chain,
// and where they lie.
struct LocatedCaptions {
    CaptionSegments Payloads;
    std::optional<SegmentRange> Exif;
    std::optional<SegmentRange> Xmp;
    std::optional<SegmentRange> Photoshop;
    // Where a new EXIF segment goes: after a JFIF segment that leads the
    // chain, else directly after the start-of-image marker.
    std::uint64_t NewSegmentsAt = StartOfImageSize;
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

// The segments with `marker` on the chain, each taken where its identifier
// says it is a caption segment.
void TakeEvery(FileBytes& bytes, int marker, LocatedCaptions& found)
{
    bytes.Seek(0);
    for (const SegmentRange& segment : LocateSegments(bytes, marker, SegmentsTaken::Every).Found)
        Take(marker, PayloadOf(bytes, segment), segment, found);
}

// The caption segments along the chain that the comment's walk follows, so
// that both see the same segments and neither takes one on a guess.
LocatedCaptions LocateCaptions(const FileDescriptor& file, std::uint64_t size)
{
    LocatedCaptions found;
    FileBytes bytes(file, size);
    const ChainSegments jfif = LocateSegments(bytes, App0, SegmentsTaken::First);
    if (!jfif.Found.empty() && jfif.Found.front().Begin == StartOfImageSize)
        found.NewSegmentsAt = jfif.Found.front().End;
    TakeEvery(bytes, App1, found);
    TakeEvery(bytes, App13, found);
    return found;
}

// The edit that takes a segment from `old` to `now`, where it lies or, for a
// new one, at `insertAt`; none when it stays as it is.
void AddEdit(int marker, const std::optional<std::string>& old, const std::optional<std::string>& now,
             const std::optional<SegmentRange>& where, std::uint64_t insertAt, std::vector<SegmentEdit>& edits)
{
    if (old == now)
        return;
    const SegmentRange removed = where.value_or(SegmentRange{insertAt, insertAt});
    edits.push_back({removed, now ? SegmentOf(marker, *now) : std::string()});
}

std::vector<SegmentEdit> EditsFor(const LocatedCaptions& captions, std::string_view text)
{
    const CaptionSegments& old = captions.Payloads;
    const CaptionSegments now = SegmentsWithDescription(old, text);
    const std::uint64_t afterExif = captions.Exif ? captions.Exif->End : captions.NewSegmentsAt;
    std::vector<SegmentEdit> edits;
    AddEdit(App1, old.Exif, now.Exif, captions.Exif, captions.NewSegmentsAt, edits);
    AddEdit(App1, old.Xmp, now.Xmp, captions.Xmp, afterExif, edits);
    AddEdit(App13, old.Photoshop, now.Photoshop, captions.Photoshop, afterExif, edits);
    return edits;
}

struct OpenedPhoto {
    FileDescriptor File;
    std::uint64_t Size = 0;
};

OpenedPhoto Open(const FileInFolder& photo)
{
    FileDescriptor file = OpenForReading(photo, FileDescriptor::Waiting::NonBlocking);
    if (!file.valid())
        throw CannotOpenFile(photo.Path, errno);
    struct stat status {};
    if (!file.Status(status))
        throw CannotOpenFile(photo.Path, errno);
    return {std::move(file), static_cast<std::uint64_t>(status.st_size)};
}

}  // namespace

PhotoCaptions ReadPhotoCaptions(const FileInFolder& photo)
{
    const OpenedPhoto opened = Open(photo);
    return ReadCaptions(LocateCaptions(opened.File, opened.Size).Payloads);
}

MoreEdits DescriptionEdits(std::string text)
{
    return [text = std::move(text)](const FileDescriptor& photo, std::uint64_t size) {
        return EditsFor(LocateCaptions(photo, size), text);
    };
}

bool PlansEdits(const FileInFolder& photo, const MoreEdits& more)
{
    const OpenedPhoto opened = Open(photo);
    return !more(opened.File, opened.Size).empty();
}

}  // namespace notaline
