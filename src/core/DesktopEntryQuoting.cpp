// SPDX-License-Identifier: MIT
#include "core/DesktopEntryQuoting.h"

#include "platform/Error.h"

#include <cstdint>
#include <optional>

namespace notaline {
namespace {

Error CannotQuote(std::string_view path, std::string_view reason)
{
    return Error("Cannot put the program's path \"" + std::string(path) + "\" into a desktop entry: it "
                 + std::string(reason));
}

// The lead bytes of multi-byte UTF-8 sequences: which bits say so, how many
// continuation bytes follow, and the least code point that needs that many.
struct LeadByte {
    std::uint8_t Mask;
    std::uint8_t Pattern;
    int Trailing;
    char32_t Smallest;
};
constexpr LeadByte leadBytes[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

// The code point of the UTF-8 sequence at `bytes[at]`, moving `at` past it;
// nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view bytes, std::size_t& at)
{
    const auto lead = static_cast<std::uint8_t>(bytes[at++]);
    if (lead < 0x80)
        return lead;
    for (const LeadByte& kind : leadBytes) {
        if ((lead & kind.Mask) != kind.Pattern)
            continue;
        char32_t codePoint = lead & static_cast<std::uint8_t>(~kind.Mask);
        for (int i = 0; i < kind.Trailing; ++i, ++at) {
            if (at == bytes.size() || (static_cast<std::uint8_t>(bytes[at]) & 0xC0) != 0x80)
                return std::nullopt;
            codePoint = (codePoint << 6) | (static_cast<std::uint8_t>(bytes[at]) & 0x3F);
        }
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (codePoint < kind.Smallest || surrogate || codePoint > 0x10FFFF)
            return std::nullopt;
        return codePoint;
    }
    return std::nullopt;
}

bool IsControl(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

void RefuseInexpressible(std::string_view path)
{
    for (std::size_t at = 0; at < path.size();) {
        const auto codePoint = NextCodePoint(path, at);
        if (!codePoint)
            throw CannotQuote(path, "is not valid UTF-8");
        if (IsControl(*codePoint))
            throw CannotQuote(path, "holds a line break or another control character");
        if (*codePoint == '=')
            throw CannotQuote(path, "holds \"=\"");
    }
}

}  // namespace

std::string QuoteExecProgram(std::string_view path)
{
    RefuseInexpressible(path);
    std::string quoted = "\"";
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
