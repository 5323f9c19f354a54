// SPDX-License-Identifier: MIT
#include "comment/JpegSegments.h"

#include "platform/Error.h"

#include <algorithm>

namespace notaline {

namespace {

// Markers by their second byte; every marker is FF followed by one of these.
constexpr int MarkerPrefix = 0xFF;
constexpr int Temporary = 0x01;     // TEM, no length field
constexpr int FirstRestart = 0xD0;  // RST0..RST7, no length field
constexpr int LastRestart = 0xD7;
constexpr int StartOfImage = 0xD8;
constexpr int EndOfImage = 0xD9;
constexpr int StartOfScan = 0xDA;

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

// Follows the segment chain from the current position up to the first
// segment with `wanted`, and stops just after its marker.
WalkEnd WalkTo(FileBytes& bytes, int wanted)
{
    for (;;) {
        if (bytes.Get() != MarkerPrefix)
            return WalkEnd::Broken;
        int marker = bytes.Get();
        while (marker == MarkerPrefix)  // fill bytes may pad any marker
            marker = bytes.Get();
        if (IsStandalone(marker))
            continue;
        if (marker == StartOfScan)
            return WalkEnd::PictureData;
        if (marker == EndOfImage)
            return WalkEnd::EndOfImage;
        if (marker < 0 || marker == 0x00 || marker == StartOfImage)
            return WalkEnd::Broken;

        const std::uint64_t afterMarker = bytes.Position();
        unsigned length = 0;
        if (!ReadLength(bytes, length) || length < 2)  // the field counts its own two bytes
            return WalkEnd::Broken;
        if (marker == wanted) {
            bytes.Seek(afterMarker);
            return WalkEnd::Found;
        }
        bytes.Skip(length - 2);
    }
}

// The segment whose marker the walk has just passed.
SegmentRange SegmentHere(FileBytes& bytes)
{
    const std::uint64_t afterMarker = bytes.Position();
    unsigned length = 0;
    if (!ReadLength(bytes, length))  // the walk has checked it
        throw StreamReadError();
    const std::uint64_t end = afterMarker + length;
    if (end > bytes.Size())
        throw Error(ErrorKind::SegmentPastEnd, {}, 0);
    return SegmentRange{afterMarker - 2, end};
}

}  // namespace

int FileBytes::Get()
{
    if (position_ >= size_)
        return -1;
    if (position_ < blockStart_ || position_ >= blockStart_ + blockLength_)
        Fill();
    return static_cast<unsigned char>(block_[position_++ - blockStart_]);
}

std::string FileBytes::Read(std::size_t count)
{
    if (count > size_ - std::min(position_, size_))
        throw StreamReadError();
    // Most payloads lie in the block the segment walk has read already.
    if (position_ >= blockStart_ && position_ + count <= blockStart_ + blockLength_) {
        const char* start = block_ + (position_ - blockStart_);
        position_ += count;
        return std::string(start, count);
    }
    std::string bytes(count, '\0');
    if (file_.ReadAt(bytes, position_) != count)
        throw StreamReadError();
    position_ += count;
    return bytes;
}

void FileBytes::Fill()
{
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block_, size_ - position_));
    blockLength_ = file_.ReadAt({block_, wanted}, position_);
    blockStart_ = position_;
    if (blockLength_ == 0)  // the file shrank since it was opened
        throw StreamReadError();
}

bool StartsWithStartOfImage(FileBytes& bytes)
{
    bytes.Seek(0);
    const bool jpeg = bytes.Get() == MarkerPrefix && bytes.Get() == StartOfImage && bytes.Get() == MarkerPrefix;
    bytes.Seek(StartOfImageSize);  // the segment chain begins after the marker
    return jpeg;
}

ChainSegments LocateSegments(FileBytes& bytes, int marker, SegmentsTaken taken)
{
    ChainSegments chain;
    if (!StartsWithStartOfImage(bytes))
        return chain;
    while ((chain.End = WalkTo(bytes, marker)) == WalkEnd::Found) {
        chain.Found.push_back(SegmentHere(bytes));
        if (taken == SegmentsTaken::First)
            break;
        bytes.Seek(chain.Found.back().End);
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
        if (previous == MarkerPrefix && current == EndOfImage)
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
