// SPDX-License-Identifier: MIT
#include "core/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace notaline {

namespace {

// Converts bytes to padded base64 text and back, three bytes to four digits, by way of a 24-bit
// group. The encoder indexes the alphabet with each 6-bit piece, and the decoder uses an inverse
// table built from that same alphabet, so the two directions agree.
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int NotInAlphabet = -1;

constexpr std::array<int, 256> DigitValues()
{
    std::array<int, 256> values{};
    // Zero is the value of 'A', so unlisted characters need a mark of their own.
    values.fill(NotInAlphabet);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<int>(i);
    return values;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // With count input bytes, count + 1 digits carry data and the rest are padding: the single
        // byte 0x4D makes the group 0x4D0000, whose digits 19 and 16 give "TQ==".
        for (std::size_t digit = 0; digit < 4; ++digit)
            text += digit <= count ? Alphabet[group >> (18 - 6 * digit) & 0x3f] : '=';
    }
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text)
{
    static constexpr std::array<int, 256> values = DigitValues();
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding is granted to the last group alone; an '=' anywhere else is looked up like other
        // characters and fails the decode.
        const std::size_t padding = !last ? 0 : text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
        std::uint32_t group = 0;
        for (std::size_t digit = 0; digit < 4; ++digit) {
            const int value = digit < 4 - padding ? values[static_cast<unsigned char>(text[at + digit])] : 0;
            if (value == NotInAlphabet)
                return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        for (std::size_t i = 0; i < 3 - padding; ++i)
            bytes += static_cast<char>(group >> (16 - 8 * i) & 0xff);
    }
    return bytes;
}

}  // namespace notaline
