// SPDX-License-Identifier: MIT
#pragma once

#include "formats/FileBytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// The eight bytes every PNG begins with.
inline constexpr std::string_view PngSignature{"\x89PNG\r\n\x1A\n", 8};
// A chunk's length field and type ahead of its data, and its CRC behind.
inline constexpr std::uint64_t PngChunkHeaderSize = 8;
inline constexpr std::uint64_t PngChunkCrcSize = 4;

// One chunk on a PNG's chain: its four-letter type and where it lies, from
// its length field to the end of its CRC.
struct PngChunk {
    std::string Type;
    SegmentRange Place;

    std::uint64_t DataBegin() const { return Place.Begin + PngChunkHeaderSize; }
    std::uint64_t DataSize() const { return Place.End - Place.Begin - PngChunkHeaderSize - PngChunkCrcSize; }
};

// Whether the data begins with the PNG signature.
bool StartsAsPng(FileBytes& bytes);

// Every chunk from the signature up to IEND, its header read and its data
// skipped, so that a walk never reads the picture data. Anything that is not
// a well-formed chain raises ErrorKind::DamagedPhoto, saying what: a length
// over the format's 2^31 - 1, a chunk that runs past the end of the file, a
// type that is not four letters, a chain without IEND (a file cut short).
// Whatever follows IEND is no chunk; a rewrite keeps it as it is.
std::vector<PngChunk> WalkPngChunks(FileBytes& bytes);

// A chunk's data, its CRC checked: one that does not match raises
// ErrorKind::DamagedPhoto, for data whose bytes cannot be trusted must not be
// read for a caption nor rewritten.
std::string PngChunkData(FileBytes& bytes, const PngChunk& chunk);

// The whole chunk that holds `data` under `type`, CRC included.
std::string PngChunkOf(std::string_view type, std::string_view data);

}  // namespace notaline
