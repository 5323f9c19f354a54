// SPDX-License-Identifier: MIT
#include "platform/WindowsCodePage.h"

#include "platform/EscapedText.h"

#include <string>
#include <utility>

namespace notaline {

namespace {

// Characters travel to and from iconv as UTF-32LE: one character is always
// four bytes, put together by hand below so the host's byte order does not
// matter.
constexpr const char* Utf32 = "UTF-32LE";
constexpr int LargestCodePage = 65535;  // Windows numbers its code pages in 16 bits

void AppendUtf32(std::string& bytes, char32_t character)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((character >> shift) & 0xFF);
}

char32_t ReadUtf32(const char* bytes)
{
    char32_t character = 0;
    for (int i = 3; i >= 0; --i)
        character = (character << 8) | static_cast<unsigned char>(bytes[i]);
    return character;
}

// The whole input, or nothing when iconv meets input it cannot convert or
// converts some of it only approximately.
std::optional<std::string> ConvertExactly(const Iconv& iconv, std::string_view input)
{
    Iconv::Result result = iconv.Convert(input);
    if (result.stop || result.inexact != 0)
        return std::nullopt;
    return std::move(result.output);
}

}  // namespace

std::optional<WindowsCodePage> WindowsCodePage::Open(int number)
{
    if (number <= 0 || number > LargestCodePage)
        return std::nullopt;
    const std::string name = "CP" + std::to_string(number);
    std::optional<Iconv> decoder = Iconv::Open(Utf32, name);
    std::optional<Iconv> encoder = Iconv::Open(name, Utf32);
    if (!decoder || !encoder)
        return std::nullopt;
    WindowsCodePage codePage(number, std::move(*decoder), std::move(*encoder));
    for (char32_t ascii = 0; ascii < 0x80; ++ascii) {
        if (codePage.kinds_[ascii] != ByteKind::Character || codePage.characters_[ascii] != ascii)
            return std::nullopt;
    }
    return codePage;
}

WindowsCodePage::WindowsCodePage(int number, Iconv decoder, Iconv encoder)
    : number_(number), decoder_(std::move(decoder)), encoder_(std::move(encoder))
{
    // What each byte is on its own, looked up once, so that a load asks
    // iconv only about the pairs of a double-byte code page.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        bool incomplete = false;
        const auto character = DecodeOne(std::string_view(&single, 1), &incomplete);
        characters_[byte] = character.value_or(0);
        kinds_[byte] = character ? ByteKind::Character : incomplete ? ByteKind::LeadByte : ByteKind::Nothing;
    }
}

std::optional<char32_t> WindowsCodePage::DecodeOne(std::string_view bytes, bool* incomplete) const
{
    // Converted as a whole, the shift state flushed: a code page that
    // composes holds a base letter back until it sees what follows, and
    // there is nothing more to see.
    const Iconv::Result decoded = decoder_.Convert(bytes);
    if (decoded.stop) {
        if (incomplete != nullptr)
            *incomplete = decoded.stop == Iconv::Stop::Truncated;
        return std::nullopt;
    }
    if (decoded.output.size() != 4)
        return std::nullopt;
    const auto back = ConvertExactly(encoder_, decoded.output);
    if (!back || *back != bytes)
        return std::nullopt;
    return ReadUtf32(decoded.output.data());
}

std::u16string WindowsCodePage::Decode(std::string_view bytes) const
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (kinds_[byte] == ByteKind::Character) {
            AppendCharacter(text, characters_[byte]);
            ++at;
            continue;
        }
        if (kinds_[byte] == ByteKind::LeadByte && at + 1 < bytes.size()) {
            if (const auto character = DecodeOne(bytes.substr(at, 2))) {
                AppendCharacter(text, *character);
                at += 2;
                continue;
            }
        }
        // Only this byte is kept as it is: the next one may begin a
        // character of its own.
        AppendEscapedByte(text, byte);
        ++at;
    }
    return text;
}

std::optional<std::string> WindowsCodePage::Encode(std::u16string_view text) const
{
    std::string bytes;
    std::string run;  // the characters since the last escape, as UTF-32LE
    const auto flushRun = [&] {
        const auto converted = ConvertExactly(encoder_, run);
        run.clear();
        if (converted)
            bytes += *converted;
        return converted.has_value();
    };
    for (std::size_t at = 0; at < text.size();) {
        const TextPiece piece = ReadTextPiece(text.substr(at));
        at += piece.length;
        switch (piece.kind) {
        case TextPiece::Kind::Character:
            AppendUtf32(run, piece.value);
            break;
        case TextPiece::Kind::EscapedByte:
            if (!flushRun())
                return std::nullopt;
            bytes += static_cast<char>(piece.value);
            break;
        case TextPiece::Kind::LoneSurrogate:
            return std::nullopt;  // no character of any code page
        }
    }
    if (!flushRun())
        return std::nullopt;
    return bytes;
}

}  // namespace notaline
