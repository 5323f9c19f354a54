// SPDX-License-Identifier: MIT
#include "platform/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace notaline {

namespace {

// $HOME, or the password database's entry when it is unset, as the login
// shell would have set it.
std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return user->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path FolderFromEnvironment(const char* variable, const char* defaultBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && std::filesystem::path(value).is_absolute())
        return value;
    return HomeFolder() / defaultBelowHome;
}

}  // namespace

std::filesystem::path XdgConfigHome()
{
    return FolderFromEnvironment("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path XdgDataHome()
{
    return FolderFromEnvironment("XDG_DATA_HOME", ".local/share");
}

}  // namespace notaline
