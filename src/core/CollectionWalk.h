// SPDX-License-Identifier: MIT
#pragma once

#include "core/SeenFiles.h"

#include <functional>
#include <string>

namespace notaline {

// The files that a command line's PATHs stand for, found one at a time, so
// that a command over a whole collection holds no list of it.
//
// Without the recursive walk every PATH is taken as a file, a folder
// included, whose read then fails. With it, a folder is walked depth first,
// the entries of each folder in byte order of their names, so the order is
// the same on every run. The walk takes regular files and symbolic links to
// them whose names pass the name test; it skips every other entry without a
// word, hidden names (files and folders) and links to folders (so there are
// no loops) included. Each file is found once (SeenFiles).
class CollectionWalk {
public:
    using FileFound = std::function<void(const std::string& path)>;
    // A folder that could not be listed; the walk goes on with the rest.
    using FolderFailed = std::function<void(const std::string& folder, const std::string& message)>;

    CollectionWalk(bool recursive, FileFound fileFound, FolderFailed folderFailed);

    // Finds the files of one PATH. A walked file's path is PATH joined with
    // the names below it.
    void Walk(const std::string& path);

private:
    void WalkFolder(const std::string& folder);
    void Found(const std::string& path, Reached how);

    bool recursive_;
    FileFound fileFound_;
    FolderFailed folderFailed_;
    SeenFiles seen_;
};

}  // namespace notaline
