// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QApplication;

namespace notaline {

// Starts the toolkit on the display, on the platform the session serves best
// (PlatformToChoose). When no display is named it says so on standard
// error, with how to use a virtual one; when the toolkit can start on none of
// the platforms tried, it gives the toolkit's own reasons and the package to
// install where a platform's plugin is missing. Either way it ends the
// process with status 1: the toolkit itself would abort with a message about
// reinstalling the program.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv);

}  // namespace notaline
