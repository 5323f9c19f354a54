// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace notaline {

// Asks the user for a photo to open, starting in `folder`: its path in the
// file system's encoding, or nothing when the user cancelled. The program
// shows a file dialog; tests put a fixed answer in its place.
using PhotoChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& folder)>;

// The file dialog, offering the JPEG names in any letter case.
std::optional<std::string> ChoosePhotoDialog(QWidget* parent, const std::string& folder);

}  // namespace notaline
