// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace notaline {

// How a command line came to a file's name.
enum class Reached {
    ByName,          // given by name, or through a symbolic link
    InWalkedFolder,  // listed by the walk of its own folder
};

// Lets each file through once per command, under the first name it is met
// by, however many names lead to it: named twice, through symbolic links or
// hard links, or by walks that overlap.
//
// Its memory grows with the folders walked and the files that other names
// may lead to, not with every file: a file that the walk lists in its own
// folder and that has no other hard link can be met again only by a name
// given or a link followed, and those are checked against the walk's
// progress through that folder instead.
class SeenFiles {
public:
    // True the first time the file is met. A name that leads to nothing is
    // let through, so that the command reports it.
    bool FirstVisit(const std::string& path, Reached how);

    // The walk of a folder: it is entered only on its first visit (false
    // otherwise), tells at which entry it is, and says when it is done.
    bool EnterFolder(const std::string& path);
    void WalkAt(const std::string& name);
    void LeaveFolder();

private:
    using Key = std::pair<dev_t, ino_t>;
    struct FolderWalk {
        bool Done = false;
        std::string At;  // the entry being walked while not done
    };

    bool WalkTook(const std::string& path) const;

    std::map<Key, FolderWalk> folders_;
    std::vector<FolderWalk*> walking_;  // the folders being walked, innermost last
    std::set<Key> files_;
};

// True when the walk takes an entry of this name that is a regular file:
// not hidden (which also keeps the hidden new files of a save out), and
// passing the name test.
bool WalkTakesName(const std::string& name);

}  // namespace notaline
