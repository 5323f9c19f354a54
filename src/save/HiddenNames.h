// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace notaline {

// A fresh hidden name beside the target, ".NAME.notaline.XXXXXX", for a new
// file on its way into the target's place.
std::string TempNameFor(const std::string& targetName);

// A fresh hidden name for the old file that a save sets aside while the new
// one takes the target's name, ".NAME.notaline-old.XXXXXX", which carries
// the whole name, so that a save killed meanwhile can be undone; nothing
// for a name too long to be carried so.
std::optional<std::string> SetAsideNameFor(const std::string& targetName);

// A hidden file that a killed save left, as the housekeeping found it.
struct AbandonedFile {
    std::string Name;
    // The photo's name it goes back under (a set-aside old photo whose name
    // is free, or holds a damaged photo); none when it is removed.
    std::optional<std::string> PutBackAs;
};

// Tidies what killed savers left in the open `folder`, whichever photo they
// were for, so that after a kill the next save in the folder leaves it
// clean: hidden new files (each one a whole new content that never took its
// target's place) are removed; an old file set aside goes back under its
// name while that is free (its save was killed before the new file took the
// name) or holds a photo that a power cut left damaged (not a whole JPEG:
// WholeJpeg.h), and is removed otherwise (the new file took it). A file is taken for
// ours only when all of these hold:
//  - its name has the exact shape we make, ".NAME.notaline.XXXXXX" or
//    ".NAME.notaline-old.XXXXXX", with six letters of our alphabet at the end;
//  - NAME passes the JPEG name test, or is such a name with ".bak" after it
//    (a backup on its way), or was cut to fit the longest name;
//  - it is a regular file of this process's user (of anyone, for root,
//    whose saves give the new file the photo's owner) whose content begins as a
//    JPEG does (FF D8 FF), or is empty (killed before its first write), or
//    begins with a block of zeros (a power cut lost its writes), or has a
//    new file's name beside the photo it was for (a power cut left its name
//    on disk without its content or its mark, and it holds anything then);
//  - no saver holds its lock any more.
// Anything else is left alone, whatever its name. With `onlyList`, nothing
// is changed, and the answer is what would be. A folder that cannot be
// listed is left as it is.
std::vector<AbandonedFile> TidyAbandonedHiddenFiles(int folder, bool onlyList = false);

}  // namespace notaline
