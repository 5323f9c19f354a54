// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notaline {

// A value as the profile's integer reader takes it: decimal digits, or
// hexadecimal ones after "$", "x", "X", "0x" or "0X", either optionally after
// spaces and one sign. Decimal must fit the signed 32-bit range; hexadecimal
// is a 32-bit pattern ("$FFFFFFFF" is -1) with the sign applied afterwards.
// Anything else, other characters around the number included, reads as nothing.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

// A profile (INI) file held as its lines, so that writing a key changes that
// key's line alone and every other line, section and key stays as it was.
// Section and key names match in any letter case; blanks around names and
// values are not part of them; the first of several equal sections or keys is
// the one read and written; lines whose first non-blank is ";" are comments.
class IniFile {
public:
    IniFile() = default;
    // Lines end in LF; a CR before the LF is dropped.
    explicit IniFile(std::string_view text);

    // The file's profile; a missing file gives an empty one. Nothing when the
    // file exists but cannot be read.
    static std::optional<IniFile> Load(const std::string& path);

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    // The fallback when the key is missing or its value does not read as an integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // A value that reads as a non-zero integer is true, 0 is false.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Replaces the key's value, or adds the key at the end of its section, or
    // adds the section at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Every line followed by LF.
    std::string Text() const;

    // Replaces the file with Text() as a whole, the way a photo is replaced:
    // written to a new file beside it, flushed and renamed over it, so that
    // after a crash the file is wholly old or wholly new.
    // Missing folders are created; a symbolic link stays a link. Raises
    // "Unable to write to %s" with the full path when any step fails.
    void Save(const std::string& path) const;

private:
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;

    std::vector<std::string> lines_;
};

}  // namespace notaline
