// SPDX-License-Identifier: MIT
#include "formats/FileOffsetEdits.h"

#include "formats/DecisionDataOffset.h"
#include "formats/JpegContainer.h"
#include "platform/Error.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace notaline {
namespace {

// The APP1 segments on the chain. One that runs past the end of the file is
// no whole EXIF, and holds no offset a save could follow: the save copies
// such a file's segments as they are, as it always has, rather than refuse
// its comment.
std::vector<SegmentRange> WholeApp1Segments(FileBytes& bytes)
{
    try {
        return LocateSegments(bytes, App1Marker, SegmentsTaken::Every).Found;
    } catch (const Error& error) {
        if (error.Kind() != ErrorKind::SegmentPastEnd)
            throw;
        return {};
    }
}

std::optional<DecisionDataOffset> FindInFile(FileBytes& bytes)
{
    for (const SegmentRange& segment : WholeApp1Segments(bytes)) {
        bytes.Seek(segment.Begin + SegmentHeaderSize);
        if (bytes.Read(std::min<std::uint64_t>(ExifIdentifier.size(), segment.End - bytes.Position()))
            != ExifIdentifier)
            continue;
        const std::uint64_t tiffAt = segment.Begin + SegmentHeaderSize + ExifIdentifier.size();
        return FindDecisionDataOffset(PayloadOf(bytes, segment).substr(ExifIdentifier.size()), tiffAt);
    }
    return std::nullopt;
}

bool Inside(std::uint64_t position, const SegmentRange& range)
{
    return position >= range.Begin && position < range.End;
}

// Where the old file's byte at `position` lands once the edits are carried
// out; none when an edit removes it without keeping it in place.
std::optional<std::uint64_t> NewPosition(std::uint64_t position, const std::vector<SegmentEdit>& edits)
{
    std::int64_t shift = 0;
    for (const SegmentEdit& edit : edits) {
        if (Inside(position, edit.Removed)) {
            if (position - edit.Removed.Begin >= edit.KeptInPlace)
                return std::nullopt;
            break;
        }
        if (edit.Removed.End <= position)
            shift += static_cast<std::int64_t>(edit.Inserted.size())
                     - static_cast<std::int64_t>(edit.Removed.End - edit.Removed.Begin);
    }
    return position + shift;
}

// An edit that rebuilt the EXIF segment: the offset is patched in its new
// bytes, where the segment now begins the inserted text.
void PatchRebuiltSegment(SegmentEdit& edit, std::uint32_t value)
{
    const std::string_view inserted = edit.Inserted;
    const std::size_t tiffAt = SegmentHeaderSize + ExifIdentifier.size();
    if (inserted.size() < tiffAt || inserted.substr(0, 2) != "\xFF\xE1"
        || inserted.substr(SegmentHeaderSize, ExifIdentifier.size()) != ExifIdentifier)
        return;
    const auto offset = FindDecisionDataOffset(inserted.substr(tiffAt), tiffAt);
    if (offset)
        edit.Inserted.replace(offset->ValuePosition, 4, EncodeDecisionDataOffset(*offset, value));
}

}  // namespace

void FollowFileOffsets(FileBytes& bytes, std::vector<SegmentEdit>& edits)
{
    const auto offset = FindInFile(bytes);
    if (!offset)
        return;
    const auto moved = NewPosition(offset->Value, edits);
    if (!moved || *moved == offset->Value || *moved > std::numeric_limits<std::uint32_t>::max())
        return;
    const auto value = static_cast<std::uint32_t>(*moved);
    const auto rebuilt = std::find_if(edits.begin(), edits.end(), [&](const SegmentEdit& edit) {
        return Inside(offset->ValuePosition, edit.Removed);
    });
    if (rebuilt != edits.end()) {
        PatchRebuiltSegment(*rebuilt, value);
        return;
    }
    const auto after = std::find_if(edits.begin(), edits.end(), [&](const SegmentEdit& edit) {
        return edit.Removed.Begin > offset->ValuePosition;
    });
    edits.insert(after,
                 {{offset->ValuePosition, offset->ValuePosition + 4}, EncodeDecisionDataOffset(*offset, value), 0});
}

}  // namespace notaline
