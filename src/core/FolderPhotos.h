// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace notaline {

enum class Step { Previous, Next };

// The JPEG photos of the folder that holds one photo, as they stand when it
// is made: its regular files (and links to them) with a JPEG name, in
// natural order. Made anew for every step, so photos added or removed while
// the window is open count from the next step on.
class FolderPhotos {
public:
    // Reads the folder of `photo`, a path as the window received it. Raises
    // "Cannot open folder ..." when the folder cannot be read.
    explicit FolderPhotos(const std::string& photo);

    // The path of the photo one step from the photo given, in the same form
    // (a relative path stays relative); nothing at either end. A photo that
    // has gone since steps from where it stood.
    std::optional<std::string> Beside(Step step) const;

    // Where the photo given stands, counted from 1; 0 when it is not there.
    std::size_t Position() const;
    std::size_t Count() const { return names_.size(); }

private:
    std::string folder_;
    std::string name_;
    std::vector<std::string> names_;
};

}  // namespace notaline
