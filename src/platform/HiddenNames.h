#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace notaline {

// A fresh hidden name beside the target, ".NAME.notaline.XXXXXX", for a new
// file on its way into the target's place.
std::string TempNameFor(const std::string& targetName);

// The hidden names found in folders during one group of saves. Reading every
// entry of a big folder for each of the many files saved in it costs more
// than the saves themselves, so each folder is listed once per group. A name
// that appears later is only seen by the next group; that puts housekeeping
// off, and every name is checked afresh before it goes.
class TempNameListings {
public:
    // The names in `folder`, whose status is `status`, that look like hidden
    // new files of any target and may be regular files. A folder that cannot
    // be listed counts as holding none.
    const std::vector<std::string>& In(int folder, const struct stat& status);

private:
    std::map<std::pair<dev_t, ino_t>, std::vector<std::string>> listed_;
};

// Removes the hidden files that savers of the target which were killed
// before their rename left beside it (each one a whole new content that never
// took the target's place). Only names of this target's hidden pattern are
// looked at, and of those only files that no saver holds any more.
void RemoveAbandonedTempFiles(int folder, const struct stat& folderStatus, const std::string& targetName,
                              TempNameListings& listings);

}  // namespace notaline
