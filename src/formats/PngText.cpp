// SPDX-License-Identifier: MIT
#include "formats/PngText.h"

#include "formats/PngChunks.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

#include <zlib.h>

namespace notaline {

namespace {

// The most a compressed text may inflate to: far above any caption or XMP
// packet, and a bound on what a crafted chunk can make us hold.
constexpr std::size_t MaxInflated = 64 * 1024 * 1024;
// Hexadecimal digits on a line of a raw profile.
constexpr std::size_t RawProfileLine = 72;

[[noreturn]] void ThrowDamaged(std::string_view type)
{
    throw Error(ErrorKind::DamagedPhoto, {}, 0, "the PNG text chunk " + std::string(type) + " cannot be read");
}

// Unpacks a zlib stream piece by piece through a 16 KiB buffer. Only Z_STREAM_END counts as
// success: a stream that is cut short or corrupt leaves the loop with another status and raises
// DamagedPhoto.
std::string Inflate(std::string_view type, std::string_view compressed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        ThrowDamaged(type);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Tested after each piece, so `out` passes the limit by less than one buffer. Leaving here
        // while the status is still Z_OK ends in the throw below.
        if (out.size() > MaxInflated || (status == Z_BUF_ERROR && stream.avail_in == 0))
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        ThrowDamaged(type);
    return out;
}

std::string Deflate(std::string_view text)
{
    // The upper bound for this input. compress2 sets `size` to the length it really wrote, and the
    // resize below cuts the rest off.
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(),
              Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// A Latin-1 byte is the code point of the same number: E9 becomes U+00E9, in UTF-8 C3 A9. Without
// the cast to unsigned char, E9 could turn into the unit FFE9.
std::string FromLatin1(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes)
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return EncodeUtf8(units);
}

// The text as Latin-1, where every character has a place there.
std::optional<std::string> ToLatin1(std::string_view utf8)
{
    if (!IsValidUtf8(utf8))
        return std::nullopt;
    std::string out;
    for (const char16_t unit : DecodeUtf8(utf8)) {
        // Surrogates lie above 0xFF too, so a character outside the 16-bit range is refused by its
        // first unit.
        if (unit > 0xFF)
            return std::nullopt;
        out += static_cast<char>(unit);
    }
    return out;
}

std::string Keyed(std::string_view keyword)
{
    std::string data(keyword);
    data += '\0';
    return data;
}

std::string ITxtChunk(std::string_view keyword, std::string_view text, bool compressed)
{
    // Keyword, compression flag and method, an empty language tag and an
    // empty translated keyword, each ended by a NUL, then the text.
    std::string data = Keyed(keyword);
    // The explicit length of 4 is needed: a view made from the literal alone would end at its
    // first NUL.
    data += compressed ? std::string_view("\1\0\0\0", 4) : std::string_view("\0\0\0\0", 4);
    data += compressed ? Deflate(text) : std::string(text);
    return PngChunkOf("iTXt", data);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool IsPngTextChunk(std::string_view type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt";
}

// Without a NUL the whole data is returned, since find gives npos; ReadPngText refuses such data.
std::string_view PngTextKeyword(std::string_view data)
{
    return data.substr(0, data.find('\0'));
}

std::string ReadPngText(std::string_view type, std::string_view data)
{
    const std::size_t keywordEnd = data.find('\0');
    if (keywordEnd == std::string_view::npos)
        ThrowDamaged(type);
    std::string_view rest = data.substr(keywordEnd + 1);
    if (type == "tEXt")
        return FromLatin1(rest);
    if (type == "zTXt") {
        // The byte behind the keyword's NUL is the compression method, and 0, deflate, is the only
        // one accepted.
        if (rest.empty() || rest[0] != 0)
            ThrowDamaged(type);
        return FromLatin1(Inflate(type, rest.substr(1)));
    }
    // iTXt: compression flag and method, then the language tag and the
    // translated keyword, each ended by a NUL.
    if (rest.size() < 2 || static_cast<unsigned char>(rest[0]) > 1)
        ThrowDamaged(type);
    const bool compressed = rest[0] == 1;
    rest.remove_prefix(2);
    // Drops the language tag and the translated keyword with their NULs; what is left is the text,
    // which may itself be empty.
    for (int field = 0; field < 2; ++field) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            ThrowDamaged(type);
        rest.remove_prefix(end + 1);
    }
    return compressed ? Inflate(type, rest) : std::string(rest);
}

// The Latin-1 test picks the kind. "café" in place of a tEXt stays a tEXt, its last letter the
// single byte E9; "5 €" in place of a zTXt becomes a compressed iTXt, as U+20AC has no place in
// Latin-1. An old iTXt stays one even for plain ASCII.
std::string PngTextChunk(std::string_view keyword, std::string_view text, std::string_view oldType)
{
    const std::optional<std::string> latin1 = ToLatin1(text);
    // Keyed has already ended the keyword; this second NUL is the compression method.
    if (latin1 && oldType == "zTXt")
        return PngChunkOf("zTXt", Keyed(keyword) + '\0' + Deflate(*latin1));
    if (latin1 && oldType != "iTXt")
        return PngChunkOf("tEXt", Keyed(keyword) + *latin1);
    return ITxtChunk(keyword, text, oldType == "zTXt");
}

std::string PngXmpChunk(std::string_view packet)
{
    return ITxtChunk(PngXmpKeyword, packet, false);
}

std::optional<std::string> ReadRawProfile(std::string_view text)
{
    // "\n<name>\n<length, right-aligned>\n<digits in lines>\n"
    const std::size_t nameEnd = text.find('\n', 1);
    // The search starts at 1 to pass over the opening newline, so `nameEnd` is the end of the name
    // line.
    if (text.empty() || text[0] != '\n' || nameEnd == std::string_view::npos)
        return std::nullopt;
    std::size_t at = nameEnd + 1;
    while (at < text.size() && text[at] == ' ')
        ++at;
    std::size_t length = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        length = length * 10 + static_cast<std::size_t>(text[at] - '0');
        // Each byte of the block takes two digits, so a length beyond the whole text can never be
        // met. Stopping at once also keeps `length` from overflowing on a long run of digits.
        if (length > text.size())
            return std::nullopt;
    }
    std::string block;
    int high = -1;
    // Pairs up the digits, "4d" giving 0x4D, and passes over anything else, line ends included. It
    // stops at the stated length, so whatever follows is ignored.
    for (; at < text.size() && block.size() < length; ++at) {
        const int digit = HexDigit(text[at]);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            block += static_cast<char>(high << 4 | digit);
            high = -1;
        }
    }
    if (block.size() < length)
        return std::nullopt;
    return block;
}

std::string RawProfileText(std::string_view old, std::string_view block)
{
    // Keeps the opening newline and the name, and drops the old length and digits.
    const std::size_t nameEnd = old.find('\n', 1);
    std::string text(old.substr(0, nameEnd == std::string_view::npos ? old.size() : nameEnd));
    const std::string length = std::to_string(block.size());
    // Pads the length to eight places: a block of 300 bytes gives five spaces and "300". A longer
    // number stands unpadded.
    text += '\n' + std::string(length.size() < 8 ? 8 - length.size() : 0, ' ') + length + '\n';
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < block.size(); ++i) {
        const auto byte = static_cast<unsigned char>(block[i]);
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
        // A line holds 36 bytes, so 40 bytes make lines of 72 and 8 digits. The single condition
        // gives a last line that is exactly full one newline, not two.
        if ((i + 1) % (RawProfileLine / 2) == 0 || i + 1 == block.size())
            text += '\n';
    }
    return text;
}

}  // namespace notaline
