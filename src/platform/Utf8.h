// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline {

// UTF-8 that never loses a byte. A byte that is not part of a well-formed
// UTF-8 sequence (stray continuation bytes, truncated or overlong sequences,
// encoded surrogates, code points above U+10FFFF) decodes to the lone
// surrogate U+DC00 + byte, which lies in U+DC80..U+DCFF; encoding turns such a
// surrogate back into its byte. So any byte string survives a decode and an
// encode unchanged, whatever its real encoding.
std::u16string DecodeUtf8(std::string_view bytes);

// The well-formed UTF-8 sequence at the start of `bytes`: the character it
// encodes and its length in bytes; a length of 0 when they begin with none
// (a malformed, overlong or surrogate sequence, or no bytes at all).
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
Utf8Sequence ReadUtf8Sequence(std::string_view bytes);

// True when every byte is part of a well-formed UTF-8 sequence: the bytes
// DecodeUtf8 turns into characters alone, with no escape.
bool IsValidUtf8(std::string_view bytes);

// Well-formed pairs and every other character as UTF-8, escaped bytes as the
// bytes they stand for. Any other lone surrogate becomes "?": UTF-8 has no
// form for a surrogate code point, and writing one anyway (ED A0 80 ...) would
// store bytes that other programs reject as malformed.
std::string EncodeUtf8(std::u16string_view text);

// One code point, at most U+10FFFF, as UTF-16: a surrogate pair above U+FFFF.
void AppendUtf16(std::u16string& units, char32_t codePoint);

}  // namespace notaline
