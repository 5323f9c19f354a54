// SPDX-License-Identifier: MIT
#include "platform/WindowsCodePage.h"

#include "platform/EscapedText.h"

#include <cerrno>
#include <string>
#include <utility>

namespace notaline {

namespace {

// Characters travel to and from iconv as UTF-32LE: one character is always
// four bytes, put together by hand below so the host's byte order does not
// matter.
constexpr const char* Utf32 = "UTF-32LE";
constexpr int LargestCodePage = 65535;  // Windows numbers its code pages in 16 bits

iconv_t OpenIconv(const std::string& to, const std::string& from)
{
    const iconv_t handle = iconv_open(to.c_str(), from.c_str());
    return handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
}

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

// The whole input through `handle`, the shift state flushed at the end;
// nothing when iconv meets input it cannot convert, or converts some of it
// only approximately (its count of irreversible conversions).
std::optional<std::string> ConvertExactly(iconv_t handle, std::string_view input)
{
    iconv(handle, nullptr, nullptr, nullptr, nullptr);  // forget any state a previous conversion left
    std::string output(input.size() + 16, '\0');
    char* in = const_cast<char*>(input.data());  // iconv's interface is not const-correct; it only reads
    std::size_t inLeft = input.size();
    std::size_t produced = 0;
    for (bool flushing = false;;) {
        char* out = output.data() + produced;
        std::size_t outLeft = output.size() - produced;
        const std::size_t result =
            flushing ? iconv(handle, nullptr, nullptr, &out, &outLeft) : iconv(handle, &in, &inLeft, &out, &outLeft);
        produced = output.size() - outLeft;
        if (result == static_cast<std::size_t>(-1)) {
            if (errno != E2BIG)
                return std::nullopt;
            output.resize(output.size() * 2);
            continue;
        }
        if (result != 0)
            return std::nullopt;
        if (flushing)
            break;
        flushing = true;
    }
    output.resize(produced);
    return output;
}

}  // namespace

void WindowsCodePage::IconvCloser::operator()(iconv_t handle) const
{
    iconv_close(handle);  // cannot fail for a handle iconv_open gave
}

std::optional<WindowsCodePage> WindowsCodePage::Open(int number)
{
    if (number <= 0 || number > LargestCodePage)
        return std::nullopt;
    const std::string name = "CP" + std::to_string(number);
    Iconv decoder(OpenIconv(Utf32, name));
    Iconv encoder(OpenIconv(name, Utf32));
    if (!decoder || !encoder)
        return std::nullopt;
    WindowsCodePage codePage(number, std::move(decoder), std::move(encoder));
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
    iconv(decoder_.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());  // iconv only reads
    std::size_t inLeft = bytes.size();
    char decoded[16];
    char* out = decoded;
    std::size_t outLeft = sizeof decoded;
    if (iconv(decoder_.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (incomplete != nullptr)
            *incomplete = errno == EINVAL;
        return std::nullopt;
    }
    // A code page that composes holds a base letter back until it sees
    // what follows; there is nothing more to see.
    if (iconv(decoder_.get(), nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1) || out - decoded != 4)
        return std::nullopt;
    const char32_t character = ReadUtf32(decoded);
    const auto back = ConvertExactly(encoder_.get(), std::string_view(decoded, 4));
    if (!back || *back != bytes)
        return std::nullopt;
    return character;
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
        const auto converted = ConvertExactly(encoder_.get(), run);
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
