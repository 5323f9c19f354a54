// SPDX-License-Identifier: MIT
#include "window/CommentBoxLines.h"

#include <QPlainTextEdit>

namespace notaline {

// Fills the text box through the comment conversion, emptying or loading both together.
CommentBoxLines::CommentBoxLines(QPlainTextEdit& box, CommentConversion& conversion)
    : box_(box), conversion_(conversion)
{
}

void CommentBoxLines::Clear()
{
    box_.clear();
    conversion_.Clear();
}

void CommentBoxLines::LoadFromPayload(std::string_view payload)
{
    box_.setPlainText(QString::fromStdU16String(conversion_.Load(payload)));
    // setPlainText puts the cursor at the start; typing should continue the comment.
    box_.moveCursor(QTextCursor::End);
}

}  // namespace notaline
