// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Iconv.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// A Windows ANSI code page (1252, 1251, 932, ...) as glibc's iconv has it,
// read and written byte for byte: every character a load gives comes back as
// exactly the bytes it was read from. Each character is decoded by itself,
// never composed with its neighbours (iconv joins a base letter and a
// following accent into one character for 1255 and 1258, which would come
// back as other bytes), and one that iconv would write back differently (the
// duplicates of 932) is kept as its bytes instead.
class WindowsCodePage {
public:
    // Nothing when iconv knows no such code page, or when it is not one of
    // the 8-bit kind whose first 128 bytes are ASCII (which the line breaks
    // of a comment rely on).
    static std::optional<WindowsCodePage> Open(int number);

    int Number() const { return number_; }

    // The characters of the bytes; a byte that begins no character of the
    // code page becomes the escape U+DC00 + byte, as in platform/EscapedText.h.
    std::u16string Decode(std::string_view bytes) const;

    // The text in the code page, escapes as the bytes they stand for.
    // Nothing when a character of the text is not in the code page.
    std::optional<std::string> Encode(std::u16string_view text) const;

private:
    // What one byte is on its own.
    enum class ByteKind : unsigned char { Character, LeadByte, Nothing };

    WindowsCodePage(int number, Iconv decoder, Iconv encoder);
    // The one character that exactly these bytes form and that is written
    // back as the same bytes; nothing otherwise, and for a lead byte alone.
    std::optional<char32_t> DecodeOne(std::string_view bytes, bool* incomplete = nullptr) const;

    int number_;
    Iconv decoder_;  // to UTF-32LE
    Iconv encoder_;  // from UTF-32LE, no substitutes
    std::array<ByteKind, 256> kinds_{};
    std::array<char32_t, 256> characters_{};  // of the bytes that are a Character
};

}  // namespace notaline
