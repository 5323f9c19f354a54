// SPDX-License-Identifier: MIT
#include "save/FlagRule.h"

#include "platform/Error.h"

#include <cerrno>
#include <filesystem>

namespace notaline {
namespace {

// What the kernel answers the step that the flag would stop.
[[noreturn]] void Refuse(const std::string& path, const std::string& which)
{
    throw Error(ErrorKind::FlagForbidsSave, path, EPERM, which);
}

// The folder as the user knows it: "/photos", not "/photos/." for ".".
std::string FolderName(const std::string& path)
{
    std::string name = std::filesystem::path(AbsolutePath(path)).lexically_normal().string();
    if (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name;
}

}  // namespace

void RequireFolderAllowsSave(const OpenFolder& folder, const std::string& path)
{
    const auto named = [&folder] { return "the folder \"" + FolderName(folder.Path) + "\""; };
    if (folder.Flags.Immutable())
        Refuse(path, named() + " is immutable (chattr +i)");
    if (folder.Flags.AppendOnly())
        Refuse(path, named() + " is append-only (chattr +a)");
}

void RequirePhotoAllowsSave(const std::optional<InodeFlags>& flags, const std::string& path)
{
    if (!flags)
        return;
    if (flags->Immutable())
        Refuse(path, "the photo is immutable (chattr +i)");
    if (flags->AppendOnly())
        Refuse(path, "the photo is append-only (chattr +a)");
}

}  // namespace notaline
