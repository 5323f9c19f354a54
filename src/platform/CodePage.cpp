// SPDX-License-Identifier: MIT
#include "platform/CodePage.h"

#include "platform/AsciiCase.h"
#include "platform/EscapedText.h"
#include "platform/Utf8.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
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
            key += c;
    }
    return EqualIgnoringAsciiCase(key, "UTF8") || EqualIgnoringAsciiCase(key, "ANSIX3.41968");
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

}  // namespace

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
    decoder_ = Iconv::Open(Utf16, charset_);
    encoder_ = Iconv::Open(charset_ + "//TRANSLIT", Utf16);
    exactEncoder_ = Iconv::Open(charset_, Utf16);
    if (!decoder_ || !encoder_ || !exactEncoder_) {
        // Unknown to iconv: UTF-8 at least keeps every byte of a comment.
        decoder_.reset();
        encoder_.reset();
        exactEncoder_.reset();
    }
}

std::u16string CodePage::Decode(std::string_view bytes) const
{
    if (!decoder_)
        return DecodeUtf8(bytes);
    const Iconv::Result utf16 = decoder_->Convert(bytes, [](std::string& output, std::string_view) {
        output += static_cast<char>(ReplacementCharacter & 0xFF);
        output += static_cast<char>(ReplacementCharacter >> 8);
        return std::size_t{1};
    });
    return FromUtf16Bytes(utf16.output);
}

std::string CodePage::Encode(std::u16string_view text) const
{
    if (!encoder_)
        return EncodeUtf8(text);
    return encoder_
        ->Convert(ToUtf16Bytes(text),
                  [](std::string& output, std::string_view rest) {
                      output += '?';
                      // A surrogate pair is one character and gets one "?".
                      const bool pair = rest.size() >= 4 && (static_cast<unsigned char>(rest[1]) & 0xFC) == 0xD8
                                        && (static_cast<unsigned char>(rest[3]) & 0xFC) == 0xDC;
                      return std::size_t{pair ? 4u : 2u};
                  })
        .output;
}

std::string CodePage::EncodeShowingMissing(std::u16string_view text) const
{
    if (!exactEncoder_)
        return EncodeUtf8(text);
    return exactEncoder_
        ->Convert(ToUtf16Bytes(text),
                  [](std::string& output, std::string_view rest) {
                      std::u16string units;
                      for (std::size_t at = 0; at + 1 < rest.size() && units.size() < 2; at += 2)
                          units += static_cast<char16_t>(static_cast<unsigned char>(rest[at])
                                                         | static_cast<unsigned char>(rest[at + 1]) << 8);
                      if (units.empty())
                          return rest.size();  // UTF-16 from ToUtf16Bytes has whole units: never met
                      const TextPiece piece = ReadTextPiece(units);
                      char escape[16];
                      if (piece.kind == TextPiece::Kind::EscapedByte)
                          std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(piece.value));
                      else if (piece.value > 0xFFFF)
                          std::snprintf(escape, sizeof escape, "\\U%08x", static_cast<unsigned>(piece.value));
                      else
                          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(piece.value));
                      output += escape;
                      return piece.length * 2;
                  })
        .output;
}

}  // namespace notaline
