// The comment text conversion: a payload whose lines each end in CR LF and
// hold no NUL comes back byte for byte after CommentToText and TextToComment,
// in the UTF-8 locale (undecodable bytes travel as escapes) and in a
// single-byte one (ISO-8859-1, where every byte is a character). Any other
// payload must merely convert without harm, and its text must survive the
// way back and forth once more unchanged.
#include "ScratchFolder.h"

#include "complib/CommentText.h"
#include "platform/CodePage.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace notaline;
using fuzz::Fail;

// The character set the locale of that name gives, as the programs see it
// after setlocale; the set itself when the system lacks the locale.
CodePage LocaleCodePage(const char* locale, const char* charset)
{
    if (std::setlocale(LC_CTYPE, locale) == nullptr) {
        std::fprintf(stderr, "fuzz_text: no locale %s here; using the character set %s directly\n", locale, charset);
        return CodePage(charset);
    }
    CodePage codePage = CodePage::Current();
    std::setlocale(LC_CTYPE, "C");
    return codePage;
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

void CheckRoundTrips(std::string_view raw, const CodePage& codePage)
{
    const std::string payload = WellFormedPayload(raw);
    if (TextToComment(CommentToText(payload, codePage), codePage) != payload)
        Fail("a well-formed payload did not come back byte for byte");

    // Arbitrary bytes: the text must be stable under a save and a reload.
    const std::u16string text = CommentToText(raw, codePage);
    const std::string saved = TextToComment(text, codePage);
    if (CommentToText(saved, codePage) != text)
        Fail("a saved text does not load as the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CodePage utf8 = LocaleCodePage("C.UTF-8", "UTF-8");
    static const CodePage singleByte = LocaleCodePage("en_US.ISO-8859-1", "ISO-8859-1");
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    CheckRoundTrips(raw, utf8);
    CheckRoundTrips(raw, singleByte);
    return 0;
}
