// SPDX-License-Identifier: MIT
#pragma once

#include "core/SeenFiles.h"
#include "platform/FolderHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace notaline {

struct FolderEntry;

// The files that a command line's PATHs stand for, found one at a time, so
// that a command over a whole collection holds no list of it.
//
// Without the recursive walk every PATH is taken as a file, a folder
// included, whose read then fails. With it, a folder is walked depth first,
// the entries of each folder in byte order of their names, so the order is
// the same on every run. The walk takes regular files whose names pass the
// name test; it skips every other entry without a word, hidden names (files
// and folders) and links to folders (so there are no loops) included. Each
// file is found once (SeenFiles).
//
// A walk never leaves its tree, whatever other programs do to it meanwhile:
// each folder is opened through the folder above it, never through a link,
// and only if it still is the folder listed; each file found is handed over
// as a name in its open folder, which the reads and saves go through. A
// symbolic link to a file is not followed: one that leads to a file inside
// the tree leaves that file to be found under its own name, once; one that
// leads outside is skipped and told of. The PATHs themselves are names the
// user gave, and their links are followed.
class CollectionWalk {
public:
    using FileFound = std::function<void(const FileInFolder& file)>;
    // A folder that could not be listed; the walk goes on with the rest.
    using FolderFailed = std::function<void(const std::string& folder, const std::string& message)>;
    // A symbolic link in the tree to a file outside it, skipped.
    using LinkSkipped = std::function<void(const std::string& link)>;

    CollectionWalk(bool recursive, FileFound fileFound, FolderFailed folderFailed, LinkSkipped linkSkipped);

    // A folder the walk is about to list, for a run that tidies each folder
    // before it reads it.
    using FolderEntered = std::function<void(const FolderHandle& folder)>;
    void OnFolderEntered(FolderEntered entered) { folderEntered_ = std::move(entered); }

    // Which names the walk takes; the JPEG family unless told.
    void TakeNames(WalkedNames names)
    {
        names_ = names;
        seen_.TakeNames(names);
    }

    // Finds the files of one PATH. A walked file's path is PATH joined with
    // the names below it.
    void Walk(const std::string& path);

private:
    void WalkFolder(const std::shared_ptr<const FolderHandle>& folder);
    void WalkSubfolder(const FolderHandle& parent, const FolderEntry& entry);
    void FoundInFolder(const FileInFolder& file);
    void SkipLink(const std::string& link);

    bool recursive_;
    FileFound fileFound_;
    FolderFailed folderFailed_;
    LinkSkipped linkSkipped_;
    FolderEntered folderEntered_;
    SeenFiles seen_;
    WalkedNames names_ = WalkedNames::Jpeg;
    std::string treeRoot_;  // the real path of the PATH being walked
};

}  // namespace notaline
