// SPDX-License-Identifier: MIT
#pragma once

namespace notaline::cli {

// Parses the arguments and runs the command they name.
int RunCommandLine(int argc, char** argv);

}  // namespace notaline::cli
