// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace notaline {

// The per-user folders of the XDG Base Directory rules: the variable's value
// when it is an absolute path (a relative one is invalid and ignored),
// otherwise the default below the home folder.
std::filesystem::path XdgConfigHome();  // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path XdgDataHome();    // $XDG_DATA_HOME or ~/.local/share

}  // namespace notaline
