// SPDX-License-Identifier: MIT
#include "window/MemoLines.h"

#include <QPlainTextEdit>

namespace notaline {

MemoLines::MemoLines(QPlainTextEdit& memo, CommentConversion& conversion) : memo_(memo), conversion_(conversion) {}

void MemoLines::Clear()
{
    memo_.clear();
    conversion_.Clear();
}

void MemoLines::LoadFromPayload(std::string_view payload)
{
    // Replaces the whole text and drops the undo history.
    memo_.setPlainText(QString::fromStdU16String(conversion_.Load(payload)));
    // setPlainText leaves the cursor at the start; typing now continues after the text.
    memo_.moveCursor(QTextCursor::End);
}

}  // namespace notaline
