// SPDX-License-Identifier: MIT
#include "core/CollectionWalk.h"

#include "platform/Error.h"
#include "platform/FileIdentity.h"
#include "platform/FolderListing.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace notaline {

namespace {

// The real path of `path`, every link resolved; empty when there is none.
std::string RealPathOf(const std::string& path)
{
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
}

}  // namespace

CollectionWalk::CollectionWalk(bool recursive, FileFound fileFound, FolderFailed folderFailed, LinkSkipped linkSkipped)
    : recursive_(recursive),
      fileFound_(std::move(fileFound)),
      folderFailed_(std::move(folderFailed)),
      linkSkipped_(std::move(linkSkipped))
{
}

void CollectionWalk::Walk(const std::string& path)
{
    const std::optional<FileIdentity> identity = recursive_ ? IdentityOf(path) : std::nullopt;
    if (!identity || !identity->Folder) {
        if (seen_.FirstVisit(path))
            fileFound_(path);
        return;
    }
    std::shared_ptr<const FolderHandle> root;
    try {
        root = OpenNamedFolder(path);
    } catch (const Error& e) {
        return folderFailed_(path, e.what());
    }
    treeRoot_ = RealPathOf(path);
    WalkFolder(root);
}

void CollectionWalk::WalkFolder(const std::shared_ptr<const FolderHandle>& folder)
{
    if (!seen_.EnterFolder(*folder))
        return;
    if (folderEntered_)
        folderEntered_(*folder);
    std::vector<FolderEntry> entries;
    try {
        entries = ListFolder(*folder);
    } catch (const Error& e) {
        folderFailed_(folder->Path, e.what());
    }
    for (const FolderEntry& entry : entries) {
        if (entry.Kind == EntryKind::Folder && !entry.Name.starts_with('.'))
            WalkSubfolder(*folder, entry);
        else if (entry.Kind == EntryKind::File && WalkTakesName(entry.Name, names_))
            FoundInFolder(FileInFolder(folder, entry.Name));
        else if (entry.Kind == EntryKind::LinkToFile && WalkTakesName(entry.Name, names_))
            SkipLink(PathIn(*folder, entry.Name));
    }
}

void CollectionWalk::WalkSubfolder(const FolderHandle& parent, const FolderEntry& entry)
{
    std::shared_ptr<const FolderHandle> folder;
    try {
        folder = OpenListedFolder(parent, entry);
    } catch (const Error& e) {
        return folderFailed_(PathIn(parent, entry.Name), e.what());
    }
    WalkFolder(folder);
}

void CollectionWalk::FoundInFolder(const FileInFolder& file)
{
    if (seen_.FirstVisit(file))
        fileFound_(file);
}

// A link is never followed to its file: the file it leads to is found under
// its own name, if it is in the tree. Only whether a note is due depends on
// where the link leads, a question of names alone.
void CollectionWalk::SkipLink(const std::string& link)
{
    const std::string real = RealPathOf(link);
    if (treeRoot_.empty() || !real.starts_with(treeRoot_ + (treeRoot_.ends_with('/') ? "" : "/")))
        linkSkipped_(link);
}

}  // namespace notaline
