// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

// The values the window keeps from one run to the next.
struct Settings {
    int Split = 40;        // the text box's height
    bool Backup = false;   // "Backup"
    bool Date = true;      // "Keep date"
    bool Show = true;      // "Show image"
    bool ReadOnly = true;  // "Readonly"
    // "Save the text also as the description": a save writes the text into
    // the photo's description fields too (captions/CaptionFile.h). Off unless
    // the user turns it on.
    bool AlsoDescription = false;
    // The Windows code page of comments that are not UTF-8, in a UTF-8
    // locale; 0 for the one Windows gives the locale's language. Only set by
    // hand in the file; the window writes back what it read.
    int LegacyCodePage = 0;
};

// notaline.ini in $XDG_CONFIG_HOME, or in $HOME/.config when that is unset,
// empty or not an absolute path.
std::string SettingsFilePath();

// Reads the file's "Section"; every missing or unusable key gives its
// default, "Split" is held to the range the divider allows, and a
// "LegacyCodePage" that iconv does not have as an ASCII-based code page is
// ignored. Never fails.
Settings ReadSettings(const std::string& path);

// Writes the keys, keeping everything else the file holds. Raises
// "Unable to write to %s" when the file cannot be written.
void WriteSettings(const std::string& path, const Settings& settings);

}  // namespace notaline
