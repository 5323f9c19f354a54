// SPDX-License-Identifier: MIT
#pragma once

#include "platform/CodePage.h"
#include "platform/WindowsCodePage.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// UTF-8 as Windows numbers its code pages, where a code page is asked for by
// number (notaline-cli's --encoding).
inline constexpr int Utf8CodePage = 65001;

// The conversions between one comment's payload and the text box's text.
//
// The payload is split into lines at CR LF, a lone CR or a lone LF, each line
// decoded by itself and followed by CR LF. NUL bytes at the very end are
// dropped (some programs end every comment with one); a NUL with other bytes
// behind it becomes the escape U+DC00 and is saved as that byte again.
//
// In a UTF-8 locale (the C locale counts as one) a payload that is valid
// UTF-8 is read as UTF-8; any other was written on Windows in its author's
// ANSI code page, the legacy code page, and is read in that. A save writes
// the text back in the legacy code page when the payload was read so and
// every character of the text fits it, else in UTF-8. Bytes that form no
// character travel as escapes (platform/EscapedText.h), so an unedited save
// gives back the payload's bytes, line breaks aside. In any other locale,
// both directions use the locale's character set.
class CommentConversion {
public:
    // The locale's character set as LC_CTYPE has it now. `legacyCodePage`
    // names the legacy code page; 0 takes the one Windows gives the locale's
    // language.
    static CommentConversion ForLocale(int legacyCodePage);

    // The character set and the legacy code page given.
    CommentConversion(CodePage charset, int legacyCodePage);

    // The text of the payload; the character set it was read in is kept
    // for Save.
    std::u16string Load(std::string_view payload);
    // No comment was loaded: a new one is written in the locale's character
    // set, or in UTF-8.
    void Clear() { readInLegacy_ = false; }
    // The payload that a save of the text stores.
    std::string Save(std::u16string_view text) const;

    // The payload's bytes in the locale's character set for a person to
    // read, by the rule of Load; no line breaks or NUL bytes are touched.
    // In a locale that is not UTF-8, a payload that is valid UTF-8 is read
    // as UTF-8 all the same, and a character the locale's set lacks becomes
    // an escape (CodePage::EncodeShowingMissing).
    std::string Readable(std::string_view payload);

    // For a command line that stores a text it was given as bytes, not a
    // text box's lines, in place of the comment whose payload is `old`:
    // whether the rule of Save writes it in the legacy code page, because
    // `old` would be read in it.
    bool WritesBackInLegacy(std::string_view old);
    // The text, given as UTF-8, in the legacy code page; nothing when a
    // character of the text is not in it.
    std::optional<std::string> InLegacy(std::string_view utf8Text);
    // The text, given in the locale's character set (or as UTF-8 with
    // `utf8Text`), in the code page numbered `codePage` (Utf8CodePage for
    // UTF-8); nothing when a character of the text is not in it. Bytes that
    // form no character stay as they are.
    std::optional<std::string> InCodePage(std::string_view text, bool utf8Text, int codePage) const;

private:
    // The legacy code page when the payload is read in it (by the rule of
    // Load); nothing when it is read otherwise.
    const WindowsCodePage* LegacyFor(std::string_view payload);
    // The legacy code page, opened at its first use; nothing when iconv does
    // not have it, and then legacy payloads are read as UTF-8 with escapes.
    const WindowsCodePage* Legacy();

    CodePage charset_;
    int legacyNumber_;
    std::optional<WindowsCodePage> legacy_;
    bool legacyTried_ = false;
    bool readInLegacy_ = false;
};

}  // namespace notaline
