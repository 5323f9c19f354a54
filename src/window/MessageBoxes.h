// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace notaline {

// How the window hands a text to the user, from the window that shows it.
// The program shows a message box; tests put a recorder in its place.
using MessageDisplay = std::function<void(QWidget* owner, const QString& text)>;

// The general exception display: a box with the title "Notaline", the error
// icon and one OK button, modal to its owner.
void ShowErrorBox(QWidget* owner, const QString& text);

// A report that a task is done: the same box with no icon. Both return when
// the user has closed the box.
void ShowReportBox(QWidget* owner, const QString& text);

// Makes a dialog belong to the window it is shown from: transient for it, so
// that a window manager stacks it above that window (which stays on top of
// every other) and gives it the keys, and modal to it. A window not shown
// (the start, before the editor appears) owns nothing: the dialog then stands
// alone, above every window, modal to the whole program.
void BelongTo(QDialog& dialog, QWidget* owner);

}  // namespace notaline
