#pragma once

#include "complib/JPEG_Utils.h"

class QPlainTextEdit;

namespace notaline {

// The text box as the list the comment store fills: each payload line becomes
// one line of the text box, each followed by a line break.
class MemoLines : public CommentLines {
public:
    explicit MemoLines(QPlainTextEdit& memo);

    void Clear() override;
    void LoadFromPayload(std::string_view payload) override;

private:
    QPlainTextEdit& memo_;
};

}  // namespace notaline
