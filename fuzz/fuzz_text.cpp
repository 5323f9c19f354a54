// SPDX-License-Identifier: MIT
// The comment text conversion: a payload whose lines each end in CR LF and
// hold no NUL comes back byte for byte after a load and an unedited save, in
// UTF-8 locales of three languages (valid UTF-8 read as such, anything else
// in the language's Windows code page: 1252, the double-byte 932, and 1258,
// whose accents follow their letters) and in a single-byte locale
// (ISO-8859-1, where every byte is a character). Any other payload must
// merely convert without harm, and its text must survive a save and a
// reload unchanged.
#include "ScratchFolder.h"

#include "formats/CommentText.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace notaline;
using fuzz::Fail;

// The conversion the locale of that name gives, as the programs see it
// after setting LC_CTYPE; the character set and code page themselves when
// the system lacks the locale.
CommentConversion LocaleConversion(const char* locale, const char* charset, int legacyCodePage)
{
    if (std::setlocale(LC_CTYPE, locale) == nullptr) {
        std::fprintf(stderr, "fuzz_text: no locale %s here; using %s and code page %d directly\n", locale, charset,
                     legacyCodePage);
        return CommentConversion(CodePage(charset), legacyCodePage);
    }
    CommentConversion conversion = CommentConversion::ForLocale(0);
    std::setlocale(LC_CTYPE, "C");
    return conversion;
}

// The input with its NULs dropped and every line, the last one included,
// ending in CR LF; a lone CR or LF counts as a line break.
std::string WellFormedPayload(std::string_view bytes)
{
    std::string payload;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0')
            continue;
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        payload += line + "\r\n";
        line.clear();
    }
    if (!line.empty())
        payload += line + "\r\n";
    return payload;
}

void CheckRoundTrips(std::string_view raw, CommentConversion& conversion)
{
    const std::string payload = WellFormedPayload(raw);
    if (conversion.Save(conversion.Load(payload)) != payload)
        Fail("a well-formed payload did not come back byte for byte");

    // Arbitrary bytes, NUL included: the text must be stable under a save
    // and a reload.
    const std::u16string text = conversion.Load(raw);
    const std::string saved = conversion.Save(text);
    if (conversion.Load(saved) != text)
        Fail("a saved text does not load as the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::vector<CommentConversion> conversions = [] {
        std::vector<CommentConversion> all;
        all.push_back(LocaleConversion("en_US.UTF-8", "UTF-8", 1252));
        all.push_back(LocaleConversion("ja_JP.UTF-8", "UTF-8", 932));
        all.push_back(LocaleConversion("vi_VN.UTF-8", "UTF-8", 1258));
        all.push_back(LocaleConversion("en_US.ISO-8859-1", "ISO-8859-1", 1252));
        return all;
    }();
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    for (CommentConversion& conversion : conversions)
        CheckRoundTrips(raw, conversion);
    return 0;
}
