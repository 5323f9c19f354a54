// SPDX-License-Identifier: MIT
#include "platform/Utf8.h"

#include "platform/EscapedText.h"

#include <cstdint>

namespace notaline {

namespace {

// Converts between UTF-8 bytes and UTF-16 text. DecodeUtf8 and IsValidUtf8 both step through the
// bytes with ReadUtf8Sequence, where a length of 0 means malformed, so the two agree on what is
// well-formed. EncodeUtf8 goes the other way, splitting the text with ReadTextPiece and writing
// its characters through AppendUtf8. No state is kept between calls.
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The lead byte's high bits tell the length and each byte after it carries six bits of the code
// point: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& bytes, char32_t codePoint)
{
    const auto put = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

Utf8Sequence ReadUtf8Sequence(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1};

    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;  // anything below is an overlong form
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the input is refused here, before the loop reads as far as
    // bytes[length - 1].
    if (bytes.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(byte))
            return {};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // C0 80 fits the two-byte pattern but gives 0, below 0x80, so it is refused; F4 90 80 80 gives
    // 0x110000, past the last code point.
    if (codePoint < smallest || IsSurrogate(codePoint) || codePoint > 0x10FFFF)
        return {};
    return {codePoint, length};
}

std::u16string DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    // One unit per byte is the most the text can need: an escaped byte takes one, a four-byte
    // sequence two.
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes);
        if (sequence.length == 0) {
            // Only the first byte is escaped: the bytes behind it may start a
            // well-formed sequence of their own.
            AppendEscapedByte(text, static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        AppendCharacter(text, sequence.codePoint);
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = ReadUtf8Sequence(bytes).length;
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string EncodeUtf8(std::u16string_view text)
{
    std::string bytes;
    // Enough for ASCII alone; other characters can take up to three bytes a unit, and the string
    // then grows.
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const TextPiece piece = ReadTextPiece(text.substr(at));
        at += piece.length;
        switch (piece.kind) {
        case TextPiece::Kind::Character:
            AppendUtf8(bytes, piece.value);
            break;
        case TextPiece::Kind::EscapedByte:
            bytes += static_cast<char>(piece.value);
            break;
        case TextPiece::Kind::LoneSurrogate:
            bytes += '?';
            break;
        }
    }
    return bytes;
}

void AppendUtf16(std::u16string& units, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        units += static_cast<char16_t>(codePoint);
        return;
    }
    // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D, and its low ten, 0x200,
    // give DE00.
    units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    units += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
}

}  // namespace notaline
