// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace notaline {

// The file a save of `path` replaces. A symbolic link is followed and stays
// a link: the file it points to is replaced. Any other name is taken as it
// is: the open of its folder follows the folders on the way, and the name is
// not looked up component by component. A file yet to be created under a
// link that points nowhere is created where the link points. A link that
// cannot be followed raises "Cannot create file "%s". %s" naming `path`.
std::filesystem::path TargetOf(const std::string& path);

}  // namespace notaline
