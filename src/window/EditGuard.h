// SPDX-License-Identifier: MIT
#pragma once

#include "window/LeaveQuestion.h"

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace notaline {

// Whether the text box holds an edit that is not saved, and the question
// asked before the window leaves one.
class EditGuard {
public:
    EditGuard(const QPlainTextEdit& box, LeaveQuestion ask);

    // The text as it stands is the unedited one: as loaded or last saved.
    void MarkUnedited();
    bool Edited() const;

    // True when the window may leave the photo's comment: it is not edited,
    // or the user has it saved by `save` (which raises when the save fails,
    // and the window stays) or discarded.
    bool MayLeave(const QString& photoName, const std::function<void()>& save) const;

private:
    const QPlainTextEdit& box_;
    LeaveQuestion ask_;
    // The text box's raw text as loaded or last saved.
    QString unedited_;
};

}  // namespace notaline
