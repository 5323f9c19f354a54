// SPDX-License-Identifier: MIT
#include "platform/EscapedText.h"

namespace notaline {
namespace {

// Converts between UTF-16 units and pieces of text. A reader passes the rest of the text to
// ReadTextPiece, skips `length` units and repeats until nothing is left; the two Append functions
// write the units that it recognises.
constexpr char16_t EscapeBase = 0xDC00;  // + a byte of 80..FF gives DC80..DCFF
constexpr char16_t HighSurrogateFirst = 0xD800;
constexpr char16_t LowSurrogateFirst = 0xDC00;
constexpr char16_t LowSurrogateLast = 0xDFFF;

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

}  // namespace

bool IsSurrogate(char32_t codePoint)
{
    return codePoint >= HighSurrogateFirst && codePoint <= LowSurrogateLast;
}

void AppendCharacter(std::u16string& text, char32_t character)
{
    if (character < 0x10000) {
        text += static_cast<char16_t>(character);
        return;
    }
    // U+1F600 leaves F600: its upper ten bits, 3D, give D83D and its lower ten, 200, give DE00.
    character -= 0x10000;
    text += static_cast<char16_t>(HighSurrogateFirst + (character >> 10));
    text += static_cast<char16_t>(LowSurrogateFirst + (character & 0x3FF));
}

void AppendEscapedByte(std::u16string& text, unsigned char byte)
{
    // Only 80..FF reads back as a byte: 41 would give DC41, a lone surrogate to ReadTextPiece.
    text += static_cast<char16_t>(EscapeBase + byte);
}

TextPiece ReadTextPiece(std::u16string_view text)
{
    const char16_t unit = text[0];
    // Pairs come first because DC80..DCFF are low surrogates too: D83D DC80 is one character, not
    // a kept byte 80.
    if (IsHighSurrogate(unit) && text.size() > 1 && IsLowSurrogate(text[1]))
        return {TextPiece::Kind::Character,
                0x10000 + ((static_cast<char32_t>(unit) - HighSurrogateFirst) << 10) + (text[1] - LowSurrogateFirst),
                2};
    if (IsEscapedByte(unit))
        return {TextPiece::Kind::EscapedByte, static_cast<char32_t>(unit - EscapeBase), 1};
    if (IsSurrogate(unit))
        return {TextPiece::Kind::LoneSurrogate, unit, 1};
    return {TextPiece::Kind::Character, unit, 1};
}

}  // namespace notaline
