// SPDX-License-Identifier: MIT
#include "formats/JpegSegments.h"

#include "platform/Error.h"

#include <algorithm>

namespace notaline {

namespace {

constexpr int Temporary = 0x01;     // TEM, no length field
constexpr int FirstRestart = 0xD0;  // RST0..RST7, no length field
constexpr int LastRestart = 0xD7;

// How many bytes at the end of a file are searched for its end-of-image
// marker: a cut file has none, while many whole ones carry a little padding
// or a small trailer behind it.
constexpr std::uint64_t EndMarkerSearch = 4096;

// A length field: two bytes, high byte first. False when the data ends first.
bool ReadLength(FileBytes& bytes, unsigned& length)
{
    const int high = bytes.Get();
    const int low = bytes.Get();
    if (low < 0)
        return false;
    length = static_cast<unsigned>(high) << 8 | static_cast<unsigned>(low);
    return true;
}

bool IsStandalone(int marker)
{
    return marker == Temporary || (marker >= FirstRestart && marker <= LastRestart);
}

}  // namespace

WalkEnd NextSegment(FileBytes& bytes, ChainSegment& segment)
{
    for (;;) {
        if (bytes.Get() != MarkerPrefix)
            return WalkEnd::Broken;
        int marker = bytes.Get();
        while (marker == MarkerPrefix)  // fill bytes may pad any marker
            marker = bytes.Get();
        if (IsStandalone(marker))
            continue;
        if (marker == StartOfScanMarker)
            return WalkEnd::PictureData;
        if (marker == EndOfImageMarker)
            return WalkEnd::EndOfImage;
        if (marker < 0 || marker == 0x00 || marker == StartOfImageMarker)
            return WalkEnd::Broken;

        const std::uint64_t afterMarker = bytes.Position();
        unsigned length = 0;
        if (!ReadLength(bytes, length) || length < 2)  // the field counts its own two bytes
            return WalkEnd::Broken;
        segment = {marker, {afterMarker - 2, afterMarker + length}};
        return WalkEnd::Found;
    }
}

bool StartsWithStartOfImage(FileBytes& bytes)
{
    bytes.Seek(0);
    // Byte by byte, so that the walk's first block is read from the start.
    bool jpeg = true;
    for (const char expected : JpegHead)
        jpeg = jpeg && bytes.Get() == static_cast<unsigned char>(expected);
    bytes.Seek(StartOfImageSize);  // the segment chain begins after the marker
    return jpeg;
}

ChainSegments LocateSegments(FileBytes& bytes, int marker, SegmentsTaken taken)
{
    ChainSegments chain;
    if (!StartsWithStartOfImage(bytes))
        return chain;
    ChainSegment segment;
    while ((chain.End = NextSegment(bytes, segment)) == WalkEnd::Found) {
        if (segment.Marker == marker) {
            if (segment.Range.End > bytes.Size())
                throw Error(ErrorKind::SegmentPastEnd, {}, 0);
            chain.Found.push_back(segment.Range);
            if (taken == SegmentsTaken::First)
                break;
        }
        bytes.Seek(segment.Range.End);
    }
    return chain;
}

bool HasEndMarker(FileBytes& bytes, std::uint64_t pictureData)
{
    // Inside the picture data, FF is always followed by 00 or a restart
    // marker, so FF D9 there is the end.
    const std::uint64_t size = bytes.Size();
    bytes.Seek(std::max(pictureData, size - std::min(size, EndMarkerSearch)));
    for (int previous = -1, current; (current = bytes.Get()) >= 0; previous = current) {
        if (previous == MarkerPrefix && current == EndOfImageMarker)
            return true;
    }
    return false;
}

std::string PayloadOf(FileBytes& bytes, const SegmentRange& segment)
{
    bytes.Seek(segment.Begin + SegmentHeaderSize);
    return bytes.Read(segment.End - segment.Begin - SegmentHeaderSize);
}

}  // namespace notaline
