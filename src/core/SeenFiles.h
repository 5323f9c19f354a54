// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FolderHandle.h"

#include <set>
#include <string>
#include <utility>

#include <sys/types.h>

namespace notaline {

// Lets each file through once per command, under the first name it is met
// by, however many names lead to it: named twice, through symbolic links or
// hard links, or by walks that overlap.
//
// Its memory grows with the folders walked and the files that other names
// may lead to, not with every file: a file that the walk lists in its own
// folder and that has no other hard link can be met again only by a name
// given, and those are checked against the folders walked instead.
// Which photos a walk takes by their names: the JPEG family alone, or the
// photos of every format the program knows (for the captions and the
// description, which every format keeps).
enum class WalkedNames { Jpeg, EveryFormat };

class SeenFiles {
public:
    explicit SeenFiles(WalkedNames names = WalkedNames::Jpeg) : names_(names) {}
    void TakeNames(WalkedNames names) { names_ = names; }

    // True the first time the file is met: a file given by name (links
    // followed), or a file that a walk listed in its own folder. A name that
    // leads to nothing is let through, so that the command reports it.
    bool FirstVisit(const std::string& path);
    bool FirstVisit(const FileInFolder& walked);

    // The walk of a folder: it is entered only on its first visit (false
    // otherwise).
    bool EnterFolder(const FolderHandle& folder);

private:
    using Key = std::pair<dev_t, ino_t>;

    bool WalkTook(const std::string& path) const;

    std::set<Key> folders_;  // walked, or being walked
    std::set<Key> files_;
    WalkedNames names_;
};

// True when the walk takes an entry of this name that is a regular file:
// not hidden (which also keeps the hidden new files of a save out), and
// passing the name test, or with EveryFormat a name of any photo format.
bool WalkTakesName(const std::string& name, WalkedNames names = WalkedNames::Jpeg);

}  // namespace notaline
