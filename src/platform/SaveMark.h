// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// The mark that tells a hidden file of our saves from a user's file of a
// similar name: an extended attribute, user.notaline.save, which nothing but
// a save sets, on the new file from its creation until just before it takes
// its target's name.

// What a file's mark says.
enum class SaveMark {
    Marked,    // one of our new files
    Unmarked,  // the file system keeps marks, and this file has none
    Unknown,   // the file system keeps no marks (or the mark cannot be read)
};

// Marks the open file; false where the file system keeps no marks.
bool MarkAsSaves(int fd);
// Takes the mark off the open file, so that the file that takes a name
// carries nothing of ours. The user namespace takes no change on a file its
// owner may not write: a read-only file is made writable for the moment.
void RemoveSaveMark(int fd);
SaveMark SaveMarkOf(int fd);

}  // namespace notaline
