// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace notaline {

// The shell entry is a desktop entry of this name in the user's applications
// folder: file managers offer "Edit Notaline" under "Open With" for files of
// every type, and it starts this program on the chosen file.
inline constexpr std::string_view ShellEntryFileName = "notaline-edit.desktop";

// $XDG_DATA_HOME/applications; ~/.local/share/applications when that
// variable is unset, empty or not an absolute path.
std::string ShellEntryFolder();

// What a start asks of the entry: Toggle is the start with Ctrl held; Add
// and Remove are for desktops where no key can be read at the start.
enum class ShellVerbChange { Toggle, Add, Remove };

// Adds the entry, starting the running executable, or removes it; Toggle
// adds it when it is absent and removes it when it is present (the file
// exists and can be read). Add writes an entry that is present anew, for the
// executable as it lies now; Remove leaves an absent one absent. True when
// the entry is there afterwards ("registered"). Raises an Error when the
// executable's path cannot be written into an entry, the "Cannot create
// file" error when the entry cannot be written, and the "Cannot remove file"
// error when it cannot be removed.
bool ChangeShellVerb(ShellVerbChange change);

// The same for the entry in `folder`, starting `executable`.
bool ChangeShellVerb(ShellVerbChange change, const std::string& folder, const std::string& executable);

}  // namespace notaline
