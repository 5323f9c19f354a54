// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace notaline {

// Text as the program holds a comment: UTF-16, in which a byte that forms no
// character of the comment's encoding is kept as the lone surrogate
// U+DC00 + byte (U+DC80..U+DCFF). Every decoder writes it and every encoder
// reads it this way, so that any byte string survives a decode and an encode
// unchanged, whatever its real encoding.

// Whether `codePoint` is a surrogate, which is no character of any encoding.
bool IsSurrogate(char32_t codePoint);

// Appends `character`, as a surrogate pair above U+FFFF.
void AppendCharacter(std::u16string& text, char32_t character);
// Appends `byte` kept as it is.
void AppendEscapedByte(std::u16string& text, unsigned char byte);

// What the text holds at its start: a character, a kept byte, or a lone
// surrogate that stands for neither.
struct TextPiece {
    enum class Kind { Character, EscapedByte, LoneSurrogate };
    Kind kind;
    char32_t value;      // the character, or the byte
    std::size_t length;  // in UTF-16 units: 2 for a surrogate pair, else 1
};

// The piece at the start of `text`, which is not empty.
TextPiece ReadTextPiece(std::u16string_view text);

}  // namespace notaline
