// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace notaline {

// The full path of the running program's executable file, as the kernel
// reports it for this process (/proc/self/exe), whatever name started it.
// Raises the "Cannot open file" error when the system does not tell.
std::string ExecutablePath();

}  // namespace notaline
