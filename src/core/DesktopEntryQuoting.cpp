// SPDX-License-Identifier: MIT
#include "core/DesktopEntryQuoting.h"

#include "platform/Error.h"
#include "platform/Utf8.h"

namespace notaline {
namespace {

// Turns a program's path into text for a desktop entry in two separate layers. QuoteExecProgram
// first refuses paths it cannot express, then quotes the rest for the Exec value;
// EscapeStringValue must run on that result, since it doubles the backslashes the quoting added.
Error CannotQuote(std::string_view path, std::string_view reason)
{
    return Error("Cannot put the program's path \"" + std::string(path) + "\" into a desktop entry: it "
                 + std::string(reason));
}

bool IsControl(char32_t codePoint)
{
    // Covers DEL and U+0080 to U+009F too, which can only be told from bytes inside ordinary
    // characters once the path is decoded.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

void RefuseInexpressible(std::string_view path)
{
    for (std::string_view rest = path; !rest.empty();) {
        const Utf8Sequence character = ReadUtf8Sequence(rest);
        // Leaving on a zero length also keeps the loop from removing nothing and running forever.
        if (character.length == 0)
            throw CannotQuote(path, "is not valid UTF-8");
        if (IsControl(character.codePoint))
            throw CannotQuote(path, "holds a line break or another control character");
        if (character.codePoint == '=')
            throw CannotQuote(path, "holds \"=\"");
        rest.remove_prefix(character.length);
    }
}

}  // namespace

std::string QuoteExecProgram(std::string_view path)
{
    RefuseInexpressible(path);
    std::string quoted = "\"";
    // Going byte by byte is enough, as no byte of a multi-byte UTF-8 character equals one of these
    // ASCII signs. The path /a$b% becomes "/a\$b%%".
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        else if (c == '%')
            quoted += '%';  // a single one would start a field code
        quoted += c;
    }
    return quoted + '"';
}

std::string EscapeStringValue(std::string_view value)
{
    std::string escaped;
    // Only the first space is replaced: two leading spaces become \s and a plain space.
    if (!value.empty() && value.front() == ' ') {
        escaped = "\\s";
        value.remove_prefix(1);
    }
    for (char c : value) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace notaline
