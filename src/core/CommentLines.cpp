// SPDX-License-Identifier: MIT
#include "core/CommentLines.h"

namespace notaline {

// Loads a photo's comment into a line list, clearing it between the open and the payload read.
void ReadComment(const std::string& fileName, FileTime& modified, CommentLines& lines)
{
    const OpenPhoto photo = OpenPhotoForCommentRead(fileName, modified);
    lines.Clear();
    const std::string payload = ReadCommentPayload(photo);
    if (!payload.empty())
        lines.LoadFromPayload(payload);
}

}  // namespace notaline
