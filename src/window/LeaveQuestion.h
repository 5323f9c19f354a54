// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace notaline {

enum class LeaveAnswer { Save, Discard, Cancel };

// Asks, before the window leaves an edited comment, whether to save it. The
// program shows a box; tests put fixed answers in its place.
using LeaveQuestion = std::function<LeaveAnswer(const QString& photoName)>;

// The question as an application-modal box captioned "Notaline" that names
// the photo, with Save (the default, taken by Return), Discard and Cancel
// (taken by Escape).
LeaveAnswer AskToSaveBox(const QString& photoName);

}  // namespace notaline
