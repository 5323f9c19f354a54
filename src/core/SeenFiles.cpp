// SPDX-License-Identifier: MIT
#include "core/SeenFiles.h"

#include "comment/CommentStore.h"
#include "platform/FileIdentity.h"

#include <filesystem>
#include <system_error>

namespace notaline {

bool WalkTakesName(const std::string& name)
{
    return !name.starts_with('.') && IsJpegFileName(name);
}

bool SeenFiles::FirstVisit(const std::string& path, Reached how)
{
    const std::optional<FileIdentity> identity = IdentityOf(path);
    if (!identity)
        return true;
    const Key key{identity->Device, identity->Inode};
    if (files_.contains(key))
        return false;
    const bool onlyName = identity->Links == 1;
    if (how == Reached::InWalkedFolder && onlyName)
        return true;
    // Without a walk, the names given are all there is to remember.
    if (onlyName && !folders_.empty() && WalkTook(path))
        return false;
    files_.insert(key);
    return true;
}

// Whether the walk has already listed the file under its real name: its
// real folder has been walked up to or past that name. Only a file without
// further hard links is asked about, so its real name is its only one.
bool SeenFiles::WalkTook(const std::string& path) const
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const std::string name = real.filename().string();
    const std::optional<FileIdentity> folder = IdentityOf(real.parent_path().string());
    if (!folder || !WalkTakesName(name))
        return false;
    const auto walk = folders_.find({folder->Device, folder->Inode});
    return walk != folders_.end() && (walk->second.Done || name <= walk->second.At);
}

bool SeenFiles::EnterFolder(const std::string& path)
{
    const std::optional<FileIdentity> identity = IdentityOf(path);
    if (!identity) {
        // Nothing to remember it by; its listing reports it.
        walking_.push_back(nullptr);
        return true;
    }
    const auto [walk, entered] = folders_.try_emplace({identity->Device, identity->Inode});
    if (entered)
        walking_.push_back(&walk->second);
    return entered;
}

void SeenFiles::WalkAt(const std::string& name)
{
    if (FolderWalk* walk = walking_.back())
        walk->At = name;
}

void SeenFiles::LeaveFolder()
{
    if (FolderWalk* walk = walking_.back()) {
        walk->Done = true;
        walk->At.clear();
    }
    walking_.pop_back();
}

}  // namespace notaline
