// SPDX-License-Identifier: MIT
#include "cli/TerminalText.h"

#include "platform/Utf8.h"

#include <cwchar>

namespace notaline::cli {

namespace {

bool IsHarmlessControl(unsigned char byte)
{
    return byte == '\n' || byte == '\r' || byte == '\t';
}

// A control to the terminal: a character of C0 or C1 other than line breaks
// and tabs, or a byte of those values standing by itself.
bool IsControl(char32_t character)
{
    return (character < 0x20 && !IsHarmlessControl(static_cast<unsigned char>(character)))
           || (character >= 0x7f && character <= 0x9f);
}

void AppendEscaped(std::string& out, std::string_view bytes)
{
    constexpr char digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0xf];
    }
}

// The length of the character at the start of `bytes` as the terminal reads
// it (at least 1), and whether it is a control.
struct Character {
    std::size_t length;
    bool control;
};

Character ReadUtf8(std::string_view bytes)
{
    const Utf8Sequence sequence = ReadUtf8Sequence(bytes);
    if (sequence.length == 0)
        return {1, IsControl(static_cast<unsigned char>(bytes[0]))};
    return {sequence.length, IsControl(sequence.codePoint)};
}

// A byte of 80..9F is a C1 control in the ISO 8859 sets and a letter in
// the Windows code pages (0x8A is Љ in 1251): the locale's character says
// which, as glibc gives characters as Unicode code points.
Character ReadInLocale(std::string_view bytes, std::mbstate_t& state)
{
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, bytes.data(), bytes.size(), &state);
    if (length >= 1 && length <= bytes.size())
        return {length, IsControl(static_cast<char32_t>(character))};
    state = std::mbstate_t{};  // a byte that begins no character, or a NUL
    return {1, IsControl(static_cast<unsigned char>(bytes[0]))};
}

}  // namespace

std::string EscapeForTerminal(std::string_view bytes, bool utf8)
{
    std::string out;
    out.reserve(bytes.size());
    std::mbstate_t state{};
    while (!bytes.empty()) {
        const Character character = utf8 ? ReadUtf8(bytes) : ReadInLocale(bytes, state);
        const std::string_view taken = bytes.substr(0, character.length);
        if (character.control)
            AppendEscaped(out, taken);
        else
            out += taken;
        bytes.remove_prefix(character.length);
    }
    return out;
}

}  // namespace notaline::cli
