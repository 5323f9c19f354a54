#pragma once

#include <QString>

#include <functional>

namespace notaline {

// How the window hands a failure's text to the user. The program shows a
// message box; tests put a recorder in its place.
using ErrorDisplay = std::function<void(const QString& text)>;

// The general exception display: an application-modal box with the title
// "Notaline", the error icon and one OK button.
void ShowErrorBox(const QString& text);

}  // namespace notaline
