// SPDX-License-Identifier: MIT
#include "core/SeenFiles.h"

#include "formats/JpegName.h"
#include "formats/PhotoNames.h"
#include "platform/FileIdentity.h"

#include <filesystem>
#include <system_error>

namespace notaline {

bool WalkTakesName(const std::string& name, WalkedNames names)
{
    if (name.starts_with('.'))
        return false;
    return names == WalkedNames::Jpeg ? IsJpegFileName(name) : FormatOfName(name).has_value();
}

bool SeenFiles::FirstVisit(const std::string& path)
{
    const std::optional<FileIdentity> identity = IdentityOf(path);
    if (!identity)
        return true;
    const Key key{identity->Device, identity->Inode};
    if (files_.contains(key))
        return false;
    // Without a walk, the names given are all there is to remember.
    if (identity->Links == 1 && !folders_.empty() && WalkTook(path))
        return false;
    files_.insert(key);
    return true;
}

bool SeenFiles::FirstVisit(const FileInFolder& walked)
{
    const std::optional<struct stat> status = StatusOf(walked);
    if (!status)
        return true;
    const Key key{status->st_dev, status->st_ino};
    if (files_.contains(key))
        return false;
    if (status->st_nlink > 1)
        files_.insert(key);
    return true;
}

// Whether a walk has already listed the file under its real name: its real
// folder has been walked. Names are given between walks, never during one.
// Only a file without further hard links is asked about, so its real name is
// its only one.
bool SeenFiles::WalkTook(const std::string& path) const
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const std::string name = real.filename().string();
    const std::optional<FileIdentity> folder = IdentityOf(real.parent_path().string());
    if (!folder || !WalkTakesName(name, names_))
        return false;
    return folders_.contains({folder->Device, folder->Inode});
}

bool SeenFiles::EnterFolder(const FolderHandle& folder)
{
    return folders_.insert({folder.Status.st_dev, folder.Status.st_ino}).second;
}

}  // namespace notaline
