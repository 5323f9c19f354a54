#pragma once

#include <string>

namespace notaline {

// The five values the window keeps from one run to the next.
struct Settings {
    int Split = 40;        // the text box's height
    bool Backup = false;   // "Backup"
    bool Date = true;      // "Keep date"
    bool Show = true;      // "Show image"
    bool ReadOnly = true;  // "Readonly"
};

// notaline.ini in $XDG_CONFIG_HOME, or in $HOME/.config when that is unset,
// empty or not an absolute path.
std::string SettingsFilePath();

// Reads the file's "Section"; every missing or unusable key gives its
// default, and "Split" is held to the range the divider allows. Never fails.
Settings ReadSettings(const std::string& path);

// Writes the five keys, keeping everything else the file holds. Raises
// "Unable to write to %s" when the file cannot be written.
void WriteSettings(const std::string& path, const Settings& settings);

}  // namespace notaline
