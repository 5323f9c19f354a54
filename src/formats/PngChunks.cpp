// SPDX-License-Identifier: MIT
#include "formats/PngChunks.h"

#include "platform/Error.h"

#include <algorithm>

#include <zlib.h>

namespace notaline {

namespace {

// The most a chunk's length field may say: the format keeps the top bit clear.
constexpr std::uint64_t MaxChunkLength = 0x7FFFFFFF;

[[noreturn]] void ThrowDamaged(const std::string& what)
{
    throw Error(ErrorKind::DamagedPhoto, {}, 0, what);
}

// Takes the first four bytes; the caller must supply that many. The cast to unsigned char keeps a
// byte from 0x80 up from spreading its sign over the higher bits. 00 00 01 02 gives 258.
std::uint32_t BigEndian32(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

void AppendBigEndian32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::uint32_t Crc32(std::string_view typeAndData)
{
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size()));
}

}  // namespace

bool StartsAsPng(FileBytes& bytes)
{
    if (bytes.Size() < PngSignature.size())
        return false;
    bytes.Seek(0);
    return bytes.Read(PngSignature.size()) == PngSignature;
}

std::vector<PngChunk> WalkPngChunks(FileBytes& bytes)
{
    std::vector<PngChunk> chunks;
    std::uint64_t at = PngSignature.size();
    for (;;) {
        // Checked ahead of the read, so a header is only asked for where all eight bytes exist.
        if (at + PngChunkHeaderSize > bytes.Size())
            ThrowDamaged("its PNG chunks end without IEND; the file may be cut short");
        bytes.Seek(at);
        const std::string header = bytes.Read(PngChunkHeaderSize);
        // Held in 64 bits so that the sum for `end` below cannot wrap at 2^32.
        const std::uint64_t length = BigEndian32(header);
        std::string type = header.substr(4);
        if (length > MaxChunkLength)
            ThrowDamaged("a PNG chunk's length is over the format's limit");
        if (!std::all_of(type.begin(), type.end(), IsLetter))
            ThrowDamaged("a PNG chunk's type is not four letters");
        // For the first chunk, at 8, with 13 bytes of data: 8 + 8 + 13 + 4 = 33, where the next
        // one begins.
        const std::uint64_t end = at + PngChunkHeaderSize + length + PngChunkCrcSize;
        if (end > bytes.Size())
            ThrowDamaged("the PNG chunk " + type + " runs past the end of the file");
        chunks.push_back({std::move(type), {at, end}});
        if (chunks.back().Type == "IEND")
            return chunks;
        at = end;
    }
}

std::string PngChunkData(FileBytes& bytes, const PngChunk& chunk)
{
    // Skips the length field, which the CRC does not cover, and reads type and data in one piece.
    // That read ends at the stored CRC, so the next one needs no seek.
    bytes.Seek(chunk.Place.Begin + 4);
    const std::string typeAndData = bytes.Read(4 + chunk.DataSize());
    if (BigEndian32(bytes.Read(PngChunkCrcSize)) != Crc32(typeAndData))
        ThrowDamaged("the CRC of the PNG chunk " + chunk.Type + " does not match its data");
    return typeAndData.substr(4);
}

// The caller answers for a type of four letters and for data within the format's length limit.
// Empty data gives a chunk of 12 bytes.
std::string PngChunkOf(std::string_view type, std::string_view data)
{
    std::string chunk;
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    // Leaves out the four length bytes, to match what PngChunkData checks.
    AppendBigEndian32(chunk, Crc32(std::string_view(chunk).substr(4)));
    return chunk;
}

}  // namespace notaline
