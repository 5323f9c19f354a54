// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace notaline {

// Runs the program named by arguments[0], looked up on PATH, with exactly
// these arguments (never through a shell, so nothing in them is
// interpreted), and waits for it to end. True when it was found, started
// and exited with status 0.
[[nodiscard]] bool RunProgram(const std::vector<std::string>& arguments);

}  // namespace notaline
