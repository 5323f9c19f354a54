// SPDX-License-Identifier: MIT
#include "window/EditGuard.h"

#include <QPlainTextEdit>

#include <utility>

namespace notaline {

// Finds edits by comparing the whole text with a stored copy, so retyping the old text counts as
// unedited.
EditGuard::EditGuard(const QPlainTextEdit& box, LeaveQuestion ask) : box_(box), ask_(std::move(ask)) {}

void EditGuard::MarkUnedited()
{
    unedited_ = box_.document()->toRawText();
}

bool EditGuard::Edited() const
{
    return box_.document()->toRawText() != unedited_;
}

bool EditGuard::MayLeave(const QString& photoName, const std::function<void()>& save) const
{
    if (!Edited())
        return true;
    switch (ask_(box_.window(), photoName)) {
    case LeaveAnswer::Save:
        // If this throws, the exception leaves MayLeave before it can answer true.
        save();
        return true;
    case LeaveAnswer::Discard:
        return true;
    case LeaveAnswer::Cancel:
        return false;
    }
    // An answer outside the cases counts as staying.
    return false;
}

}  // namespace notaline
