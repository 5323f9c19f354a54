// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileDescriptor.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace notaline {

// A folder that new files are put in, open for the saves of one group.
struct OpenFolder {
    FileDescriptor Descriptor;
    struct stat Status {};
    // Whether a file created there inherits an ACL (the folder has a default
    // one, or it could not be told).
    bool PassesOnAcl = true;
    // Its hidden names (ListTempNames), listed when first needed.
    std::optional<std::vector<std::string>> TempNames;
};

// The folders of one group of saves, each opened, looked at and listed once.
// Many files are saved in few folders: opening, looking at and reading every
// entry of a big folder again for each file costs more than the saves
// themselves. A hidden name that appears later is only seen by the next
// group; that puts housekeeping off, and every name is checked afresh before
// it goes. Should the folder be renamed or replaced meanwhile, a save's
// commit finds that the file under its name is no longer the one it read and
// refuses to go ahead.
class GroupFolders {
public:
    // The folder at `path`, opened on first use; nothing, with the reason in
    // errno, when it cannot be opened.
    std::shared_ptr<OpenFolder> Open(const std::filesystem::path& path);

    // The hidden names in `folder`.
    static const std::vector<std::string>& TempNamesIn(OpenFolder& folder);

private:
    std::map<std::string, std::shared_ptr<OpenFolder>> opened_;
};

}  // namespace notaline
