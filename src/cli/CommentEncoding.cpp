// SPDX-License-Identifier: MIT
#include "cli/CommentEncoding.h"

#include "core/OptionParser.h"
#include "core/Settings.h"
#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"
#include "platform/WindowsCodePage.h"

#include <algorithm>
#include <charconv>

namespace notaline::cli {

namespace {

// Bytes of ASCII alone are the same in UTF-8 and in every legacy code page.
bool BeyondAscii(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

CommentConversion LocaleConversion()
{
    // Comes before ForLocale, so that the conversion is built for the user's locale and not the
    // "C" locale a program starts in.
    CodePage::UseCharacterTypeOfEnvironment();
    return CommentConversion::ForLocale(ReadSettings(SettingsFilePath()).LegacyCodePage);
}

int CodePageNamed(std::string_view name)
{
    if (EqualIgnoringAsciiCase(name, "utf-8") || EqualIgnoringAsciiCase(name, "utf8"))
        return Utf8CodePage;
    int number = 0;
    // The min keeps substr from throwing on a name shorter than two characters; such a name leaves
    // no digits and is refused below.
    const std::string_view digits = name.substr(std::min<std::size_t>(2, name.size()));
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // "cp1251" gives 1251. "cp" has no digits, "cp12x" stops before the x, and a number too big
    // for an int sets `error`, so all three are unknown encodings.
    if (EqualIgnoringAsciiCase(name.substr(0, 2), "cp") && !digits.empty() && error == std::errc()
        && end == digits.data() + digits.size() && WindowsCodePage::Open(number))
        return number;
    throw UsageError("Unknown encoding: " + std::string(name) + " (utf-8, or a Windows code page such as cp1251)");
}

std::optional<std::string> LegacyRule::Converted(std::string_view text, const std::optional<std::string>& old)
{
    if (!old || !BeyondAscii(text) || !IsValidUtf8(text))
        return std::nullopt;
    // Kept for the later files, so the settings are read at most once for each LegacyRule.
    if (!conversion_)
        conversion_ = LocaleConversion();
    if (!conversion_->WritesBackInLegacy(*old))
        return std::nullopt;
    return conversion_->InLegacy(text);
}

}  // namespace notaline::cli
