// SPDX-License-Identifier: MIT
#pragma once

#include "core/CommentLines.h"
#include "formats/CommentText.h"

class QPlainTextEdit;

namespace notaline {

// The text box as the list the comment store fills: each payload line becomes
// one line of the text box, each followed by a line break, converted by
// the window's comment conversion, which keeps what it read the comment in.
class CommentBoxLines : public CommentLines {
public:
    CommentBoxLines(QPlainTextEdit& box, CommentConversion& conversion);

    void Clear() override;
    void LoadFromPayload(std::string_view payload) override;

private:
    QPlainTextEdit& box_;
    CommentConversion& conversion_;
};

}  // namespace notaline
