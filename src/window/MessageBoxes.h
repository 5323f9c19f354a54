// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace notaline {

// How the window hands a text to the user. The program shows a message box;
// tests put a recorder in its place.
using MessageDisplay = std::function<void(const QString& text)>;

// The general exception display: an application-modal box with the title
// "Notaline", the error icon and one OK button.
void ShowErrorBox(const QString& text);

// A report that a task is done: the same box with no icon. Both return when
// the user has closed the box.
void ShowReportBox(const QString& text);

}  // namespace notaline
