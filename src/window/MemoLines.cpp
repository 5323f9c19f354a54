#include "window/MemoLines.h"

#include "complib/CommentText.h"

#include <QPlainTextEdit>

namespace notaline {

MemoLines::MemoLines(QPlainTextEdit& memo) : memo_(memo) {}

void MemoLines::Clear()
{
    memo_.clear();
}

void MemoLines::LoadFromPayload(std::string_view payload)
{
    memo_.setPlainText(QString::fromStdU16String(CommentToText(payload)));
    memo_.moveCursor(QTextCursor::End);
}

}  // namespace notaline
