// SPDX-License-Identifier: MIT
#include "core/CaptionFile.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace notaline {
namespace {

// Collects a JPEG's metadata segments by hopping from one segment header to the next with
// positioned reads, then has ReadCaptions turn them into captions. A broken chain ends the walk
// with what was found so far, while a payload that comes up short throws.
constexpr int StartOfScan = 0xDA;
constexpr int EndOfImage = 0xD9;

// The caption segments on the chain ahead of the picture data, the first of
// each kind; the walk stops at anything that is not a well-formed segment.
CaptionSegments ReadCaptionSegments(const FileDescriptor& file, std::uint64_t size)
{
    CaptionSegments found;
    std::uint64_t at = 2;
    unsigned char head[4];
    while (at + 4 <= size && file.ReadAt({reinterpret_cast<char*>(head), 4}, at) == 4 && head[0] == 0xFF) {
        const int marker = head[1];
        // No segment length follows these: picture data comes after the scan header, and 0xFF and
        // 0x00 are not segment markers.
        if (marker == StartOfScan || marker == EndOfImage || marker == 0xFF || marker == 0x00)
            break;
        // The length counts its own two bytes but not the marker: for 16, the payload is 14 bytes
        // at at + 4, and the next header is at at + 18.
        const std::size_t length = head[2] << 8 | head[3];
        if (length < 2 || at + 2 + length > size)
            break;
        if (marker == 0xE1 || marker == 0xED) {
            std::string payload(length - 2, '\0');
            if (file.ReadAt(payload, at + 4) != payload.size())
                throw StreamReadError();
            std::optional<std::string>* slot = nullptr;
            switch (CaptionSegmentKindOf(marker, payload)) {
            case CaptionSegmentKind::Exif:
                slot = &found.Exif;
                break;
            case CaptionSegmentKind::Xmp:
                slot = &found.Xmp;
                break;
            case CaptionSegmentKind::Photoshop:
                slot = &found.Photoshop;
                break;
            case CaptionSegmentKind::None:
                break;
            }
            if (slot && !*slot)
                *slot = std::move(payload);
        }
        at += 2 + length;
    }
    return found;
}

}  // namespace

PhotoCaptions ReadPhotoCaptions(const FileInFolder& photo)
{
    // A blocking open of a FIFO would wait for a writer.
    const FileDescriptor file = OpenForReading(photo, FileDescriptor::Waiting::NonBlocking);
    if (!file.valid())
        throw CannotOpenFile(photo.Path, errno);
    struct stat status {};
    if (!file.Status(status))
        throw CannotOpenFile(photo.Path, errno);
    return ReadCaptions(ReadCaptionSegments(file, static_cast<std::uint64_t>(status.st_size)));
}

}  // namespace notaline
