// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Iconv.h"

#include <optional>
#include <string>
#include <string_view>

namespace notaline {

// The 8-bit character set of every comment conversion: the locale's, as the
// program set it from the environment at start. The C/POSIX locale counts as
// UTF-8, so that a comment in any encoding comes back byte for byte. Neither
// direction ever fails: UTF-8 keeps undecodable bytes as escapes
// (platform/EscapedText.h), other sets substitute what they cannot convert.
class CodePage {
public:
    // The character set of LC_CTYPE at this moment. The library never sets
    // the locale by itself; the programs do, through
    // UseCharacterTypeOfEnvironment or their toolkit.
    static CodePage Current();
    // The name of LC_CTYPE's locale at this moment ("ru_RU.UTF-8", "C").
    static std::string CurrentLocaleName();
    // True when LC_CTYPE's character set at this moment counts as UTF-8.
    static bool CurrentIsUtf8();
    // Sets LC_CTYPE, and only it, from the environment: a program does
    // this when, and only when, it converts or shows text.
    static void UseCharacterTypeOfEnvironment();

    // A character set by the name iconv knows it by ("UTF-8", "ISO-8859-15",
    // "CP1252", ...). A name iconv does not know falls back to UTF-8, which
    // keeps every byte.
    explicit CodePage(std::string charset);

    const std::string& Charset() const { return charset_; }
    bool IsUtf8() const { return !decoder_; }

    // Bytes that form no character of the set become U+FFFD, one per byte.
    std::u16string Decode(std::string_view bytes) const;

    // A character the set lacks becomes its transliteration where iconv has
    // one, otherwise "?"; so does a lone surrogate.
    std::string Encode(std::u16string_view text) const;

    // For text shown to a person, where nothing may go missing unseen: a
    // character the set lacks becomes the escape \uXXXX (\UXXXXXXXX above
    // U+FFFF), and a kept byte (platform/EscapedText.h) \xHH.
    std::string EncodeShowingMissing(std::u16string_view text) const;

private:
    std::string charset_;
    std::optional<Iconv> decoder_;  // all three empty for UTF-8
    std::optional<Iconv> encoder_;
    std::optional<Iconv> exactEncoder_;  // without transliteration
};

}  // namespace notaline
