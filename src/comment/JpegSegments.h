// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace notaline {

// The marker of a comment segment (FF FE).
inline constexpr int CommentMarker = 0xFE;
// The bytes every JPEG begins with: the start-of-image marker.
inline constexpr std::uint64_t StartOfImageSize = 2;
// What begins every segment: its marker and its length field.
inline constexpr std::uint64_t SegmentHeaderSize = 4;

// The bytes of an open file seen at the size it had when it was opened, read
// a small block at a time: the chain walk reads a few bytes of each segment
// and skips the rest, so neither a read nor a rewrite holds the picture data
// in memory. A read that fails is a "Stream read error" (ErrorKind::ReadFailed
// with the system's code), and so is data that ends early (with code 0).
class FileBytes {
public:
    FileBytes(const FileDescriptor& file, std::uint64_t size) : file_(file), size_(size) {}

    std::uint64_t Size() const { return size_; }
    std::uint64_t Position() const { return position_; }
    // Where the next byte is taken; past the end, there is none.
    void Seek(std::uint64_t position) { position_ = position; }
    void Skip(std::uint64_t count) { position_ += count; }

    // The next byte, or -1 at the end.
    int Get();
    // The next `count` bytes; a read error when the data ends first.
    std::string Read(std::size_t count);

private:
    void Fill();

    const FileDescriptor& file_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::uint64_t blockStart_ = 0;  // the file offset of the block's first byte
    std::size_t blockLength_ = 0;
    char block_[4096];
};

// Where a segment lies in the data, [Begin, End): from its marker to the end
// of its payload.
struct SegmentRange {
    std::uint64_t Begin = 0;
    std::uint64_t End = 0;
};

// Where a walk along the segment chain stopped.
enum class WalkEnd {
    Found,        // at a segment asked for, which it has just taken
    PictureData,  // at the start of scan, as a whole picture's chain ends
    EndOfImage,   // at the end marker: a file of tables alone, and no picture, ends so
    Broken,       // at something that is not a well-formed segment, or the end of the file
};

// Which of the segments asked for a walk takes.
enum class SegmentsTaken {
    First,  // the first on the chain; the walk stops there
    Every,  // all of them, the chain walked to its end
};

// The segments of one marker on the chain, in file order, and where the walk
// along it stopped.
struct ChainSegments {
    std::vector<SegmentRange> Found;
    WalkEnd End = WalkEnd::Broken;
};

// Whether the data begins as a JPEG does, with its start-of-image marker and
// the marker of the segment after it: FF D8 FF. Two bytes alone are too weak
// a sign to rewrite a file on.
bool StartsWithStartOfImage(FileBytes& bytes);

// The segments with `marker` on the chain, found by following it marker by
// marker and length by length from the start of the data, the way a decoder
// reads the markers ahead of the picture data. Anything that is not a
// well-formed segment ends the walk: a segment is never taken on a guess, so
// a rewrite never cuts a hole into the file. Data that does not begin with
// FF D8 FF has no chain. A segment found whose length reaches past the end of
// the data is ErrorKind::SegmentPastEnd.
ChainSegments LocateSegments(FileBytes& bytes, int marker, SegmentsTaken taken);

// Whether the end-of-image marker lies among the last bytes of the picture
// data, which begins at `pictureData`.
bool HasEndMarker(FileBytes& bytes, std::uint64_t pictureData);

// The payload of a segment: what follows its marker and length field.
std::string PayloadOf(FileBytes& bytes, const SegmentRange& segment);

}  // namespace notaline
