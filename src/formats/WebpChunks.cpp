// SPDX-License-Identifier: MIT
#include "formats/WebpChunks.h"

#include "platform/Error.h"

namespace notaline {

namespace {

// Walks the chunks of a WebP file and builds the bytes of new ones. The walk reads chunk headers
// only and records their places, so a chunk's data is fetched later by seeking back in the same
// file. Structural damage throws during the walk, while a bitstream header that does not match its
// type just yields no canvas. Numbers are little-endian throughout, through one pair of helpers.
[[noreturn]] void ThrowDamaged(const std::string& what)
{
    throw Error(ErrorKind::DamagedPhoto, {}, 0, what);
}

// Does no bounds check of its own, so the caller must hold at least `at + count` bytes.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void AppendLittleEndian(std::string& out, std::uint32_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The space in "VP8 " belongs to the four-letter type. An animation is recognised by its ANIM
// chunk, and VP8X alone does not count as a picture.
bool IsPicture(std::string_view type)
{
    return type == "VP8 " || type == "VP8L" || type == "ANIM";
}

}  // namespace

WebpChunks WalkWebpChunks(FileBytes& bytes)
{
    bytes.Seek(0);
    const std::string header = bytes.Read(RiffHeaderSize);
    WebpChunks found;
    found.RiffSize = LittleEndian(header, 4, 4);
    if (found.End() > bytes.Size())
        ThrowDamaged("its RIFF form reaches past the end of the file; the file may be cut short");
    bool picture = false;
    for (std::uint64_t at = RiffHeaderSize; at < found.End();) {
        if (at + RiffChunkHeaderSize > found.End())
            ThrowDamaged("a WebP chunk's header runs past the end of its RIFF form");
        bytes.Seek(at);
        const std::string chunkHeader = bytes.Read(RiffChunkHeaderSize);
        const std::uint32_t size = LittleEndian(chunkHeader, 4, 4);
        // The sum is 64-bit, so a huge claimed size cannot wrap past the check below. A chunk at
        // 12 with 5 bytes of data ends at 12 + 8 + 5 + 1 = 26; the padding byte must lie inside
        // the form too.
        const std::uint64_t end = at + RiffChunkHeaderSize + size + (size & 1);
        if (end > found.End())
            ThrowDamaged("the WebP chunk " + chunkHeader.substr(0, 4) + " runs past the end of its RIFF form");
        found.Chunks.push_back({chunkHeader.substr(0, 4), {at, end}, size});
        picture = picture || IsPicture(found.Chunks.back().Type);
        // The end lies at least a chunk header further on, so the loop advances even over empty
        // chunks.
        at = end;
    }
    if (!picture)
        ThrowDamaged("its RIFF form holds no picture");
    return found;
}

std::string RiffChunkData(FileBytes& bytes, const RiffChunk& chunk)
{
    bytes.Seek(chunk.DataBegin());
    return bytes.Read(chunk.Size);
}

std::string RiffChunkOf(std::string_view type, std::string_view data)
{
    std::string chunk(type);
    // The size field leaves out the padding: three bytes of data are stored as size 3 in a chunk
    // of twelve bytes.
    AppendLittleEndian(chunk, static_cast<std::uint32_t>(data.size()), 4);
    chunk += data;
    if (data.size() % 2 == 1)
        chunk += '\0';
    return chunk;
}

std::optional<WebpCanvas> CanvasOfBitstream(std::string_view type, std::string_view start)
{
    if (type == "VP8 ") {
        // A key frame: a three-byte frame tag, the start code 9D 01 2A, then
        // the width and the height in 14 bits each, beside a scale.
        if (start.size() < 10 || start.substr(3, 3) != "\x9D\x01\x2A")
            return std::nullopt;
        // The mask drops the two scale bits above each dimension: 0x4280 gives 0x0280, a width of
        // 640.
        return WebpCanvas{LittleEndian(start, 6, 2) & 0x3FFF, LittleEndian(start, 8, 2) & 0x3FFF, false};
    }
    if (type == "VP8L") {
        // The signature 2F, then the width less one and the height less one
        // in 14 bits each and the alpha bit.
        if (start.size() < 5 || start[0] != '\x2F')
            return std::nullopt;
        const std::uint32_t bits = LittleEndian(start, 1, 4);
        // Width takes bits 0 to 13, height bits 14 to 27 and alpha bit 28; a stored 639 means 640.
        return WebpCanvas{(bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1, (bits >> 28 & 1) != 0};
    }
    return std::nullopt;
}

std::string VP8XData(int flags, const WebpCanvas& canvas)
{
    std::string data;
    AppendLittleEndian(data, static_cast<std::uint32_t>(flags), 4);
    // Each side is stored less one in three bytes, so it must be at least 1: a 0 would wrap and be
    // written as FF FF FF. With the four bytes of flags the data comes to ten bytes.
    AppendLittleEndian(data, canvas.Width - 1, 3);
    AppendLittleEndian(data, canvas.Height - 1, 3);
    return data;
}

}  // namespace notaline
