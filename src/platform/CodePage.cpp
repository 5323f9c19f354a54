// SPDX-License-Identifier: MIT
#include "platform/CodePage.h"

#include "platform/Utf8.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <utility>

namespace notaline {

namespace {

// The text side of every iconv conversion. Byte pairs are put together by
// hand below, so the host's byte order does not matter.
constexpr const char* Utf16 = "UTF-16LE";
constexpr char16_t ReplacementCharacter = 0xFFFD;

// "UTF-8", "utf8" and the C locale's "ANSI_X3.4-1968" all mean UTF-8 here.
bool MeansUtf8(const std::string& charset)
{
    std::string key;
    for (char c : charset) {
        if (c != '-' && c != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key == "UTF8" || key == "ANSIX3.41968";
}

// iconv_open's handle, or null when iconv knows no such conversion.
iconv_t OpenIconv(const std::string& to, const std::string& from)
{
    const iconv_t handle = iconv_open(to.c_str(), from.c_str());
    return handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
}

std::string ToUtf16Bytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::u16string FromUtf16Bytes(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(low | (high << 8));
    }
    return text;
}

// Runs one whole conversion through `handle`. Where iconv meets input it
// cannot convert (EILSEQ) or that ends inside a character (EINVAL), `skip`
// appends a substitute to the output and says how many input bytes to pass.
template <typename Skip>
std::string Convert(iconv_t handle, std::string_view input, Skip skip)
{
    // Forget the shift state a previous conversion may have left behind; a
    // reset has nothing to convert and so nothing to fail at.
    (void)iconv(handle, nullptr, nullptr, nullptr, nullptr);

    std::string output;
    std::array<char, 4096> chunk;
    char* in = const_cast<char*>(input.data());  // iconv's interface is not const-correct; it only reads
    std::size_t inLeft = input.size();
    for (;;) {
        char* out = chunk.data();
        std::size_t outLeft = chunk.size();
        const bool flushing = inLeft == 0;
        const std::size_t result =
            flushing ? iconv(handle, nullptr, nullptr, &out, &outLeft) : iconv(handle, &in, &inLeft, &out, &outLeft);
        output.append(chunk.data(), static_cast<std::size_t>(out - chunk.data()));
        const bool failed = result == static_cast<std::size_t>(-1);
        if (failed && errno == E2BIG)
            continue;  // the chunk is full: go on with an empty one
        if (flushing)
            return output;
        if (failed) {
            const std::size_t passed = std::min(skip(output, std::string_view(in, inLeft)), inLeft);
            in += passed;
            inLeft -= passed;
        }
    }
}

}  // namespace

void CodePage::IconvCloser::operator()(iconv_t handle) const
{
    (void)iconv_close(handle);  // cannot fail for a handle iconv_open gave
}

CodePage CodePage::Current()
{
    return CodePage(nl_langinfo(CODESET));
}

std::string CodePage::CurrentLocaleName()
{
    return std::setlocale(LC_CTYPE, nullptr);  // a query: never null
}

bool CodePage::CurrentIsUtf8()
{
    return MeansUtf8(nl_langinfo(CODESET));
}

void CodePage::UseCharacterTypeOfEnvironment()
{
    // A locale the system lacks leaves the C locale, which counts as UTF-8.
    (void)std::setlocale(LC_CTYPE, "");  // null only when the locale is missing; see above
}

CodePage::CodePage(std::string charset) : charset_(std::move(charset))
{
    if (MeansUtf8(charset_))
        return;
    decoder_.reset(OpenIconv(Utf16, charset_));
    encoder_.reset(OpenIconv(charset_ + "//TRANSLIT", Utf16));
    if (!decoder_ || !encoder_) {
        // Unknown to iconv: UTF-8 at least keeps every byte of a comment.
        decoder_.reset();
        encoder_.reset();
    }
}

std::u16string CodePage::Decode(std::string_view bytes) const
{
    if (!decoder_)
        return DecodeUtf8(bytes);
    const std::string utf16 = Convert(decoder_.get(), bytes, [](std::string& output, std::string_view) {
        output += static_cast<char>(ReplacementCharacter & 0xFF);
        output += static_cast<char>(ReplacementCharacter >> 8);
        return std::size_t{1};
    });
    return FromUtf16Bytes(utf16);
}

std::string CodePage::Encode(std::u16string_view text) const
{
    if (!encoder_)
        return EncodeUtf8(text);
    return Convert(encoder_.get(), ToUtf16Bytes(text), [](std::string& output, std::string_view rest) {
        output += '?';
        // A surrogate pair is one character and gets one "?".
        const bool pair = rest.size() >= 4 && (static_cast<unsigned char>(rest[1]) & 0xFC) == 0xD8
                          && (static_cast<unsigned char>(rest[3]) & 0xFC) == 0xDC;
        return std::size_t{pair ? 4u : 2u};
    });
}

}  // namespace notaline
