// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QApplication;

namespace notaline {

// Starts the toolkit on the display, on X11 where a Wayland session serves
// it too (PlatformToChoose). When no display is named, or the one named
// cannot be reached, it says so on standard error, with what to do instead,
// and ends the process with status 1: the toolkit itself would abort with a
// message about reinstalling the program.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv);

}  // namespace notaline
