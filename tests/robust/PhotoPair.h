// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline::test {

// One photograph with two different comments, as the store writes them: the
// file a save starts from and the file it ends with, in either direction.
struct PhotoPair {
    std::string Text[2];
    std::string Content[2];

    // Which of the two `bytes` are, or -1 for neither.
    int Which(const std::string& bytes) const;
};

// Makes a photo-like JPEG of the given size, stores it at `path` with each
// comment in turn to learn both contents, and leaves it holding the first.
PhotoPair MakePhotoPair(const std::string& path, int width, int height);

}  // namespace notaline::test
