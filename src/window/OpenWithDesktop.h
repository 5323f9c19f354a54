// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

// Hands the file to the desktop's default application for its type, by its
// absolute name (a relative one is taken from the current folder); nothing
// for an empty name. Whatever the desktop does is not reported.
void OpenWithDesktop(const std::string& fileName);

}  // namespace notaline
