// SPDX-License-Identifier: MIT
#pragma once

#include "formats/FileBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// The markers of a JPEG file by their second byte; every marker is FF
// followed by one of these.
inline constexpr int MarkerPrefix = 0xFF;
inline constexpr int StartOfImageMarker = 0xD8;
inline constexpr int EndOfImageMarker = 0xD9;
inline constexpr int StartOfScanMarker = 0xDA;
inline constexpr int App0Marker = 0xE0;   // JFIF
inline constexpr int App1Marker = 0xE1;   // EXIF, XMP
inline constexpr int App13Marker = 0xED;  // Photoshop's image resources, the IPTC among them
inline constexpr int CommentMarker = 0xFE;

// The bytes every JPEG begins with: the start-of-image marker.
inline constexpr std::string_view StartOfImage{"\xFF\xD8", 2};
inline constexpr std::uint64_t StartOfImageSize = StartOfImage.size();
// How a JPEG's data begins: the start-of-image marker and the marker of the
// segment after it. Two bytes alone are too weak a sign to rewrite a file on.
inline constexpr std::string_view JpegHead{"\xFF\xD8\xFF", 3};
// What begins every segment: its marker and its length field.
inline constexpr std::uint64_t SegmentHeaderSize = 4;
// The largest payload a segment's length field can describe.
inline constexpr std::size_t MaxSegmentPayload = 65533;

// Where a walk along the segment chain stopped.
enum class WalkEnd {
    Found,        // at a segment: the one asked for, or the next one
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

// One segment met on the chain: its marker, and where it lies from its
// marker to the end its length field gives, which may lie past the end of
// the data.
struct ChainSegment {
    int Marker = 0;
    SegmentRange Range;
};

// The one walk along the segment chain: from a marker at the current
// position to the next segment, over fill bytes and the markers that stand
// alone (RSTn, TEM), the way a decoder reads the markers ahead of the
// picture data. Found puts the segment in `segment` and leaves the position
// after its length field; the caller goes on from its end. Anything that is
// not a well-formed segment ends the walk (Broken): a segment is never taken
// on a guess, so a rewrite never cuts a hole into the file.
WalkEnd NextSegment(FileBytes& bytes, ChainSegment& segment);

// Whether the data begins as a JPEG does (JpegHead).
bool StartsWithStartOfImage(FileBytes& bytes);

// The segments with `marker` on the chain, found by following it from the
// start of the data (NextSegment). Data that does not begin with FF D8 FF
// has no chain. A segment found whose length reaches past the end of
// the data is ErrorKind::SegmentPastEnd.
ChainSegments LocateSegments(FileBytes& bytes, int marker, SegmentsTaken taken);

// Whether the end-of-image marker lies among the last bytes of the picture
// data, which begins at `pictureData`.
bool HasEndMarker(FileBytes& bytes, std::uint64_t pictureData);

// The payload of a segment: what follows its marker and length field.
std::string PayloadOf(FileBytes& bytes, const SegmentRange& segment);

}  // namespace notaline
