// SPDX-License-Identifier: MIT
#include "core/IniFile.h"

#include "platform/AsciiCase.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "save/SavePhotos.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>

namespace notaline {

namespace {

// Parses INI text into a list of lines and answers reads and writes by scanning that list again
// each time, with no index to keep in step. A lookup finds the section's header line, bounds the
// section by the next header, then looks for the key between the two. Typed reads and writes pass
// through ReadString and WriteString, and numbers are parsed strictly, so a malformed value gives
// the caller's fallback. Changes stay in memory until Save writes the joined lines.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The name of a "[name]" line.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    line = Trim(line);
    // The first "]" closes the name and whatever follows is ignored, so "[View] x" names "View"
    // and "[]" an empty name.
    const auto close = line.find(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// Both views point into the line that was parsed, so they must not outlive it or a change to it.
struct Entry {
    std::string_view Key;
    std::string_view Value;
};

// The key and value of a "key=value" line.
std::optional<Entry> EntryOf(std::string_view line)
{
    const auto equals = line.find('=');
    // The test for "=" has to come first: a line that holds one cannot trim to nothing, which
    // makes front() valid.
    if (equals == std::string_view::npos || Trim(line).front() == ';')
        return std::nullopt;
    // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c".
    return Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

std::optional<unsigned> DigitValue(char c, unsigned base)
{
    // Starting at the base makes a character that is no digit fail the same check as a digit too
    // large for the base, such as "a" in decimal.
    unsigned value = base;
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    if (value >= base)
        return std::nullopt;
    return value;
}

// The digits as one number no larger than `limit`; nothing for no digits,
// a stray character or a larger number.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, unsigned base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (char c : digits) {
        const auto digit = DigitValue(c, base);
        if (!digit)
            return std::nullopt;
        number = number * base + *digit;
        // Checking after each digit keeps the number within 32 bits for the limits used here, so
        // the next multiplication cannot overflow 64 bits.
        if (number > limit)
            return std::nullopt;
    }
    return number;
}

std::optional<std::string_view> StripHexPrefix(std::string_view text)
{
    // A prefix with nothing behind it, such as "$", yields an empty rest, which ParseDigits then
    // refuses.
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (text.substr(0, prefix.size()) == prefix)
            return text.substr(prefix.size());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = !text.empty() && text.front() == '-';
    // One sign is taken off; a second one, as in "--5", reaches ParseDigits and is refused as a
    // stray character.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);

    std::uint32_t magnitude = 0;  // the two's-complement pattern before the sign
    if (const auto hexDigits = StripHexPrefix(text)) {
        const auto number = ParseDigits(*hexDigits, 16, std::numeric_limits<std::uint32_t>::max());
        if (!number)
            return std::nullopt;
        magnitude = static_cast<std::uint32_t>(*number);
    } else {
        // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
        const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
        const auto number = ParseDigits(text, 10, limit);
        if (!number)
            return std::nullopt;
        magnitude = static_cast<std::uint32_t>(*number);
    }
    // Unsigned arithmetic wraps where "-$80000000" would overflow a signed one.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

IniFile::IniFile(std::string_view text)
{
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.emplace_back(line);
        // The clamp covers a last line without LF. Text ending in LF adds no empty line after it,
        // so "a\n" is one line.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

std::optional<IniFile> IniFile::Load(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    // errno has to be read before another call can change it.
    if (!text)
        return errno == ENOENT ? std::optional<IniFile>(IniFile()) : std::nullopt;
    return IniFile(*text);
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionOf(lines_[i]);
        if (name && EqualIgnoringAsciiCase(*name, section))
            return i;
    }
    return std::nullopt;
}

// The index one past the section's last line: the next header, or the number of lines for the last
// section.
std::size_t IniFile::SectionEnd(std::size_t header) const
{
    std::size_t end = header + 1;
    while (end < lines_.size() && !SectionOf(lines_[end]))
        ++end;
    return end;
}

std::optional<std::size_t> IniFile::FindKey(std::size_t header, std::string_view key) const
{
    // Stopping at the next header keeps an equal key of a later section from being taken for this
    // one's.
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto entry = EntryOf(lines_[i]);
        if (entry && EqualIgnoringAsciiCase(entry->Key, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::ReadString(std::string_view section, std::string_view key) const
{
    const auto header = FindSection(section);
    const auto line = header ? FindKey(*header, key) : std::nullopt;
    if (!line)
        return std::nullopt;
    // FindKey returns lines that EntryOf has parsed, so the result here is never empty. The value
    // is copied because the view points into lines_.
    return std::string(EntryOf(lines_[*line])->Value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const auto value = ReadString(section, key);
    const auto number = value ? ParseProfileInteger(*value) : std::nullopt;
    return number.value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // "2" and "-1" are true; a word such as "yes" does not parse and gives the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string line = std::string(key) + "=" + std::string(value);
    const auto header = FindSection(section);
    if (!header) {
        // The header goes in before the key, since a key belongs to the header above it.
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return;
    }
    if (const auto existing = FindKey(*header, key)) {
        // The whole line is replaced, so blanks around "=" and the old spelling of the key are
        // lost.
        lines_[*existing] = std::move(line);
        return;
    }
    // Behind the section's last line that is not blank, so that a blank line
    // that separates it from the next section stays where it is.
    std::size_t position = SectionEnd(*header);
    // With the header at 0, "a=1" at 1, a blank at 2 and the next header at 3, the position goes
    // from 3 to 2. The bound keeps the new key below its own header.
    while (position > *header + 1 && Trim(lines_[position - 1]).empty())
        --position;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const
{
    std::string text;
    // Lines are held without their endings, so text read with CRLF comes out with LF, and a last
    // line without an ending gains one.
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

void IniFile::Save(const std::string& path) const
{
    try {
        const std::filesystem::path file(path);
        // A bare file name has no parent path, so there is no folder to create.
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        // Mode 0666 lets the umask decide, as for any new file; an existing
        // file keeps its own.
        SaveOwnFile(path, Text(), 0666);
    } catch (const std::exception&) {
        throw Error("Unable to write to " + AbsolutePath(path));
    }
}

}  // namespace notaline
