// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

namespace notaline {

// The application's title: the caption of every message box, and the window's
// caption while no file is open.
inline constexpr char ApplicationTitle[] = "Notaline";

// Names the application, gives it the font every control uses, and keeps a
// modal dialog above the window it blocks (DialogReturn).
void SetUpApplication(QApplication& application);

}  // namespace notaline
