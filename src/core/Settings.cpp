#include "core/Settings.h"

#include "core/Error.h"
#include "core/IniFile.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace notaline {

namespace {

constexpr const char* SectionName = "Section";

// The range the divider allows the text box's height.
constexpr int SplitMinimum = 40;
constexpr int SplitMaximum = 308;

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = getpwuid(getuid()))
        return user->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::string SettingsFilePath()
{
    // A relative $XDG_CONFIG_HOME is invalid and must be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path folder = config && std::filesystem::path(config).is_absolute()
        ? std::filesystem::path(config)
        : HomeFolder() / ".config";
    return (folder / "notaline.ini").string();
}

Settings ReadSettings(const std::string& path)
{
    const Settings defaults;
    const IniFile file = IniFile::Load(path).value_or(IniFile());
    Settings settings;
    settings.Split = std::clamp(file.ReadInteger(SectionName, "Split", defaults.Split), SplitMinimum, SplitMaximum);
    settings.Backup = file.ReadBool(SectionName, "Backup", defaults.Backup);
    settings.Date = file.ReadBool(SectionName, "Date", defaults.Date);
    settings.Show = file.ReadBool(SectionName, "Show", defaults.Show);
    settings.ReadOnly = file.ReadBool(SectionName, "ReadOnly", defaults.ReadOnly);
    return settings;
}

void WriteSettings(const std::string& path, const Settings& settings)
{
    // A file that exists but cannot be read must not be replaced by one that
    // has lost everything else it held.
    std::optional<IniFile> file = IniFile::Load(path);
    if (!file)
        throw Error("Unable to write to " + AbsolutePath(path));
    file->WriteInteger(SectionName, "Split", settings.Split);
    file->WriteBool(SectionName, "Backup", settings.Backup);
    file->WriteBool(SectionName, "Date", settings.Date);
    file->WriteBool(SectionName, "Show", settings.Show);
    file->WriteBool(SectionName, "ReadOnly", settings.ReadOnly);
    file->Save(path);
}

}  // namespace notaline
