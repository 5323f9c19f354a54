// SPDX-License-Identifier: MIT
#pragma once

#include "formats/FileBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// A WebP file is a RIFF form: "RIFF", the size of what follows, "WEBP", then
// chunks of a four-letter type, a size and data padded to an even length.
inline constexpr std::uint64_t RiffHeaderSize = 12;
inline constexpr std::uint64_t RiffChunkHeaderSize = 8;

// The extended header's flags: what the file holds besides the picture.
inline constexpr int VP8XIccFlag = 0x20;
inline constexpr int VP8XAlphaFlag = 0x10;
inline constexpr int VP8XExifFlag = 0x08;
inline constexpr int VP8XXmpFlag = 0x04;
inline constexpr int VP8XAnimationFlag = 0x02;

struct RiffChunk {
    std::string Type;
    SegmentRange Place;  // from its type to the end of its padding
    std::uint32_t Size = 0;

    std::uint64_t DataBegin() const { return Place.Begin + RiffChunkHeaderSize; }
};

struct WebpChunks {
    std::uint32_t RiffSize = 0;  // as the header says: the form's bytes after the size field
    std::vector<RiffChunk> Chunks;

    std::uint64_t End() const { return 8 + std::uint64_t{RiffSize}; }
};

// Every chunk of the form, its header read and its data skipped.
// ErrorKind::DamagedPhoto, saying what, for a form that reaches past the
// end of the file, a chunk that reaches past the end of the form, or a
// form without a picture chunk.
WebpChunks WalkWebpChunks(FileBytes& bytes);

// The chunk's data, without its padding.
std::string RiffChunkData(FileBytes& bytes, const RiffChunk& chunk);

// The whole chunk holding `data`, padded to an even length.
std::string RiffChunkOf(std::string_view type, std::string_view data);

// The canvas of a simple file, from its picture's bitstream: a lossy
// frame's header or a lossless one's, and whether a lossless picture says
// it uses its alpha. None where the bitstream does not have the header its
// chunk type says.
struct WebpCanvas {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    bool Alpha = false;
};
std::optional<WebpCanvas> CanvasOfBitstream(std::string_view type, std::string_view start);

// The data of an extended header for the canvas and flags.
std::string VP8XData(int flags, const WebpCanvas& canvas);

}  // namespace notaline
