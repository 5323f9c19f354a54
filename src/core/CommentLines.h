// SPDX-License-Identifier: MIT
#pragma once

#include "formats/CommentRead.h"

#include <string>
#include <string_view>

namespace notaline {

// The list that ReadComment fills: in the window, the text box's 8-bit line view.
class CommentLines {
public:
    virtual ~CommentLines() = default;
    virtual void Clear() = 0;
    // Replaces every line with the lines parsed from the comment payload.
    virtual void LoadFromPayload(std::string_view payload) = 0;
};

// Captures the file's modification time in `modified` (as
// OpenPhotoForCommentRead), opens it, clears the list and loads it with the
// comment's payload (nothing when there is none). Errors: the name failure,
// "Cannot open file ..." (the list untouched), "Stream read error" when the
// payload runs past the end (the list left empty).
void ReadComment(const std::string& fileName, FileTime& modified, CommentLines& lines);

}  // namespace notaline
