// SPDX-License-Identifier: MIT
#include "core/Settings.h"

#include "core/IniFile.h"
#include "core/WindowLayout.h"
#include "platform/Error.h"
#include "platform/WindowsCodePage.h"
#include "platform/XdgFolders.h"

#include <algorithm>

namespace notaline {

namespace {

constexpr const char* SectionName = "Section";

}  // namespace

std::string SettingsFilePath()
{
    return (XdgConfigHome() / "notaline.ini").string();
}

Settings ReadSettings(const std::string& path)
{
    // The fallbacks come from a default-built Settings, so changing a default in the struct
    // changes what a missing key reads as.
    const Settings defaults;
    // When Load gives no value, an empty IniFile stands in and each key takes its fallback;
    // WriteSettings throws on that same result.
    const IniFile file = IniFile::Load(path).value_or(IniFile());
    Settings settings;
    // A stored 10 becomes 40, and a stored 500 becomes 308 (371 - 30 - 8 - 25).
    settings.Split =
        std::clamp(file.ReadInteger(SectionName, "Split", defaults.Split), MinTextBoxHeight, MaxTextBoxHeight);
    settings.Backup = file.ReadBool(SectionName, "Backup", defaults.Backup);
    settings.Date = file.ReadBool(SectionName, "Date", defaults.Date);
    settings.Show = file.ReadBool(SectionName, "Show", defaults.Show);
    settings.ReadOnly = file.ReadBool(SectionName, "ReadOnly", defaults.ReadOnly);
    settings.AlsoDescription = file.ReadBool(SectionName, "AlsoDescription", defaults.AlsoDescription);
    const int codePage = file.ReadInteger(SectionName, "LegacyCodePage", defaults.LegacyCodePage);
    // Opening the code page only tests it, and the default skips the test. A rejected number
    // leaves the default in place, so writing these settings back replaces it in the file.
    if (codePage != defaults.LegacyCodePage && WindowsCodePage::Open(codePage))
        settings.LegacyCodePage = codePage;
    return settings;
}

void WriteSettings(const std::string& path, const Settings& settings)
{
    // A file that exists but cannot be read must not be replaced by one that
    // has lost everything else it held.
    std::optional<IniFile> file = IniFile::Load(path);
    if (!file)
        throw Error("Unable to write to " + AbsolutePath(path));
    // Section and key names must match those in ReadSettings, or a saved value would read back as
    // its default.
    file->WriteInteger(SectionName, "Split", settings.Split);
    file->WriteBool(SectionName, "Backup", settings.Backup);
    file->WriteBool(SectionName, "Date", settings.Date);
    file->WriteBool(SectionName, "Show", settings.Show);
    file->WriteBool(SectionName, "ReadOnly", settings.ReadOnly);
    file->WriteBool(SectionName, "AlsoDescription", settings.AlsoDescription);
    file->WriteInteger(SectionName, "LegacyCodePage", settings.LegacyCodePage);
    file->Save(path);
}

}  // namespace notaline
