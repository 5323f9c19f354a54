// SPDX-License-Identifier: MIT
#include "core/CollectionWalk.h"

#include "platform/Error.h"
#include "platform/FileIdentity.h"
#include "platform/FolderListing.h"

#include <utility>
#include <vector>

namespace notaline {

namespace {

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

}  // namespace

CollectionWalk::CollectionWalk(bool recursive, FileFound fileFound, FolderFailed folderFailed)
    : recursive_(recursive), fileFound_(std::move(fileFound)), folderFailed_(std::move(folderFailed))
{
}

void CollectionWalk::Walk(const std::string& path)
{
    const std::optional<FileIdentity> identity = recursive_ ? IdentityOf(path) : std::nullopt;
    if (identity && identity->Folder)
        WalkFolder(path);
    else
        Found(path, Reached::ByName);
}

void CollectionWalk::WalkFolder(const std::string& folder)
{
    if (!seen_.EnterFolder(folder))
        return;
    std::vector<FolderEntry> entries;
    try {
        entries = ListFolder(folder);
    } catch (const Error& e) {
        folderFailed_(folder, e.what());
    }
    for (const FolderEntry& entry : entries) {
        if (entry.Name.starts_with('.'))
            continue;
        seen_.WalkAt(entry.Name);
        const std::string path = Joined(folder, entry.Name);
        if (entry.Kind == EntryKind::Folder)
            WalkFolder(path);
        else if (entry.Kind == EntryKind::File && WalkTakesName(entry.Name))
            Found(path, Reached::InWalkedFolder);
        else if (entry.Kind == EntryKind::LinkToFile && WalkTakesName(entry.Name))
            Found(path, Reached::ByName);
    }
    seen_.LeaveFolder();
}

void CollectionWalk::Found(const std::string& path, Reached how)
{
    if (seen_.FirstVisit(path, how))
        fileFound_(path);
}

}  // namespace notaline
