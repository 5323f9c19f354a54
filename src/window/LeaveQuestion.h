// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace notaline {

enum class LeaveAnswer { Save, Discard, Cancel };

// Asks, before the window `owner` leaves an edited comment, whether to save
// it. The program shows a box; tests put fixed answers in its place.
using LeaveQuestion = std::function<LeaveAnswer(QWidget* owner, const QString& photoName)>;

// The question as a box captioned "Notaline", modal to its owner, that names
// the photo, with Save (the default, taken by Return), Discard and Cancel
// (taken by Escape).
LeaveAnswer AskToSaveBox(QWidget* owner, const QString& photoName);

}  // namespace notaline
