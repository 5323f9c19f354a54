#include "cli/TerminalText.h"

namespace notaline::cli {

namespace {

bool IsHarmlessControl(unsigned char byte)
{
    return byte == '\n' || byte == '\r' || byte == '\t';
}

bool IsC0OrDelete(unsigned char byte)
{
    return (byte < 0x20 && !IsHarmlessControl(byte)) || byte == 0x7f;
}

// C2 80..C2 9F: a C1 control encoded in UTF-8.
bool StartsC1Control(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) == 0xc2 && at + 1 < bytes.size()
           && (static_cast<unsigned char>(bytes[at + 1]) & 0xe0) == 0x80;
}

void AppendEscaped(std::string& out, unsigned char byte)
{
    constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
}

}  // namespace

std::string EscapeForTerminal(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (StartsC1Control(bytes, at)) {
            AppendEscaped(out, byte);
            AppendEscaped(out, static_cast<unsigned char>(bytes[++at]));
        } else if (IsC0OrDelete(byte)) {
            AppendEscaped(out, byte);
        } else {
            out += bytes[at];
        }
    }
    return out;
}

}  // namespace notaline::cli
