// SPDX-License-Identifier: MIT
#include "platform/Utf8.h"

#include <cstdint>

namespace notaline {

namespace {

constexpr char16_t EscapeBase = 0xDC00;  // + a byte of 80..FF gives DC80..DCFF
constexpr char16_t HighSurrogateFirst = 0xD800;
constexpr char16_t LowSurrogateFirst = 0xDC00;
constexpr char16_t LowSurrogateLast = 0xDFFF;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= HighSurrogateFirst && unit < LowSurrogateFirst;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= LowSurrogateFirst && unit <= LowSurrogateLast;
}

bool IsEscapedByte(char16_t unit)
{
    return unit >= EscapeBase + 0x80 && unit <= EscapeBase + 0xFF;
}

// The code point of the well-formed sequence at the start of `bytes`, and its
// length; a length of 0 when the sequence is not well-formed UTF-8.
struct Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Sequence ReadSequence(std::string_view bytes)
{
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
    if (bytes.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(byte))
            return {};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= HighSurrogateFirst && codePoint <= LowSurrogateLast;
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF)
        return {};
    return {codePoint, length};
}

void AppendUtf16(std::u16string& text, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    text += static_cast<char16_t>(HighSurrogateFirst + (codePoint >> 10));
    text += static_cast<char16_t>(LowSurrogateFirst + (codePoint & 0x3FF));
}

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

std::u16string DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Sequence sequence = ReadSequence(bytes);
        if (sequence.length == 0) {
            // Only the first byte is escaped: the bytes behind it may start a
            // well-formed sequence of their own.
            text += static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        AppendUtf16(text, sequence.codePoint);
        bytes.remove_prefix(sequence.length);
    }
    return text;
}

std::size_t Utf8SequenceLength(std::string_view bytes)
{
    return bytes.empty() ? 0 : ReadSequence(bytes).length;
}

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = ReadSequence(bytes).length;
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string EncodeUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t codePoint =
                0x10000 + ((unit - HighSurrogateFirst) << 10) + (text[i + 1] - LowSurrogateFirst);
            AppendUtf8(bytes, codePoint);
            ++i;
        } else if (IsEscapedByte(unit)) {
            bytes += static_cast<char>(unit - EscapeBase);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            bytes += '?';
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace notaline
