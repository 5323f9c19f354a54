// SPDX-License-Identifier: MIT
#include "formats/CommentText.h"

#include "formats/LegacyCodePage.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <utility>

namespace notaline {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char NUL = '\0';
constexpr char16_t NulEscape = 0xDC00;  // the escape of byte 00, next to those of 80..FF

// The first NUL escape in the text: a U+DC00 that is not the second half of
// a surrogate pair (U+1F000 is D83C DC00). No decoder ends a piece with a
// lone high surrogate, so an escape never follows one.
std::size_t FindNulEscape(std::u16string_view text)
{
    for (std::size_t at = 0; (at = text.find(NulEscape, at)) != std::u16string_view::npos; ++at) {
        if (at == 0 || text[at - 1] < 0xD800 || text[at - 1] > 0xDBFF)
            return at;
    }
    return std::u16string_view::npos;
}

// The payload without the NUL bytes at its very end.
std::string_view WithoutTrailingNuls(std::string_view payload)
{
    const auto last = payload.find_last_not_of(NUL);
    return payload.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// The lines of the payload, each decoded by itself (so no multi-byte
// character is ever read across a line break) and followed by CR LF; a
// NUL inside a line becomes its escape.
template <typename Decode>
std::u16string LinesToText(std::string_view payload, Decode decode)
{
    std::u16string text;
    std::size_t position = 0;
    while (position < payload.size()) {
        const std::size_t end = std::min(payload.find_first_of("\r\n", position), payload.size());
        std::string_view line = payload.substr(position, end - position);
        for (std::size_t nul; (nul = line.find(NUL)) != std::string_view::npos;) {
            text += decode(line.substr(0, nul));
            text += NulEscape;
            line.remove_prefix(nul + 1);
        }
        text += decode(line);
        text += u"\r\n";
        position = end;
        if (position < payload.size() && payload[position] == CR)
            ++position;
        if (position < payload.size() && payload[position] == LF)
            ++position;
    }
    return text;
}

// The text encoded piece by piece between NUL escapes, which become NUL
// bytes; nothing when a piece cannot be encoded.
template <typename Encode>
std::optional<std::string> TextToPayload(std::u16string_view text, Encode encode)
{
    std::string payload;
    for (;;) {
        const std::size_t nul = FindNulEscape(text);
        const std::optional<std::string> piece = encode(text.substr(0, nul));
        if (!piece)
            return std::nullopt;
        payload += *piece;
        if (nul == std::u16string_view::npos)
            return payload;
        payload += NUL;
        text.remove_prefix(nul + 1);
    }
}

}  // namespace

CommentConversion CommentConversion::ForLocale(int legacyCodePage)
{
    const int number = legacyCodePage != 0 ? legacyCodePage : LegacyCodePageOf(CodePage::CurrentLocaleName());
    return CommentConversion(CodePage::Current(), number);
}

CommentConversion::CommentConversion(CodePage charset, int legacyCodePage)
    : charset_(std::move(charset)), legacyNumber_(legacyCodePage)
{
}

const WindowsCodePage* CommentConversion::Legacy()
{
    if (!legacyTried_) {
        legacy_ = WindowsCodePage::Open(legacyNumber_);
        legacyTried_ = true;
    }
    return legacy_ ? &*legacy_ : nullptr;
}

const WindowsCodePage* CommentConversion::LegacyFor(std::string_view payload)
{
    if (!charset_.IsUtf8() || IsValidUtf8(WithoutTrailingNuls(payload)))
        return nullptr;
    return Legacy();
}

std::u16string CommentConversion::Load(std::string_view payload)
{
    payload = WithoutTrailingNuls(payload);
    readInLegacy_ = false;
    if (!charset_.IsUtf8())
        return LinesToText(payload, [this](std::string_view line) { return charset_.Decode(line); });
    const WindowsCodePage* legacy = LegacyFor(payload);
    if (legacy == nullptr)
        return LinesToText(payload, DecodeUtf8);
    readInLegacy_ = true;
    return LinesToText(payload, [legacy](std::string_view line) { return legacy->Decode(line); });
}

std::string CommentConversion::Save(std::u16string_view text) const
{
    if (!charset_.IsUtf8()) {
        return *TextToPayload(
            text, [this](std::u16string_view piece) { return std::optional<std::string>(charset_.Encode(piece)); });
    }
    if (readInLegacy_) {
        if (auto payload = TextToPayload(text, [this](std::u16string_view piece) { return legacy_->Encode(piece); }))
            return *payload;
    }
    return *TextToPayload(text,
                          [](std::u16string_view piece) { return std::optional<std::string>(EncodeUtf8(piece)); });
}

std::string CommentConversion::Readable(std::string_view payload)
{
    // In other locales a comment is read in the locale's character set, as
    // the window reads it, unless it is UTF-8: a terminal in ISO 8859-1
    // shows "é" as two wrong letters.
    if (!charset_.IsUtf8())
        return IsValidUtf8(payload) ? charset_.EncodeShowingMissing(DecodeUtf8(payload)) : std::string(payload);
    if (IsValidUtf8(payload))
        return std::string(payload);
    const WindowsCodePage* legacy = Legacy();
    return legacy != nullptr ? EncodeUtf8(legacy->Decode(payload)) : std::string(payload);
}

bool CommentConversion::WritesBackInLegacy(std::string_view old)
{
    return LegacyFor(old) != nullptr;
}

std::optional<std::string> CommentConversion::InLegacy(std::string_view utf8Text)
{
    const WindowsCodePage* legacy = Legacy();
    return legacy != nullptr ? legacy->Encode(DecodeUtf8(utf8Text)) : std::nullopt;
}

std::optional<std::string> CommentConversion::InCodePage(std::string_view text, bool utf8Text, int codePage) const
{
    const std::u16string characters = utf8Text || charset_.IsUtf8() ? DecodeUtf8(text) : charset_.Decode(text);
    if (codePage == Utf8CodePage)
        return EncodeUtf8(characters);
    const std::optional<WindowsCodePage> target = WindowsCodePage::Open(codePage);
    return target ? target->Encode(characters) : std::nullopt;
}

}  // namespace notaline
