// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace notaline::cli {

// Standard output, buffered. On a terminal, the bytes go with their control
// characters shown (EscapeForTerminal), so that no comment or file name can
// drive the terminal; into a pipe or a file they pass unchanged. Raises an
// Error with the system's reason when standard output cannot be written.
void WriteOutput(std::string_view bytes);

// Writes out what is buffered, raising an Error like WriteOutput.
void FlushOutput();

}  // namespace notaline::cli
