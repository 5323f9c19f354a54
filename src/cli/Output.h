// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <string>
#include <string_view>

namespace notaline::cli {

// Standard output could not be written: the command cannot go on, and the
// command line reports it once ("standard output: REASON"), exit status 1.
class OutputError : public Error {
public:
    using Error::Error;
};

// Standard output, buffered. On a terminal, the bytes go with their control
// characters shown (EscapeForTerminal), so that no comment or file name can
// drive the terminal; into a pipe or a file they pass unchanged. Raises an
// OutputError with the system's reason when standard output cannot be
// written.
void WriteOutput(std::string_view bytes);

// Writes out what is buffered, raising an OutputError like WriteOutput.
void FlushOutput();

// One line on standard error, escaped on a terminal exactly as standard
// output is (a file name met by -r may hold anything). A failure to write
// it has no one left to be told, and is let pass.
void WriteErrorLine(std::string_view line);

}  // namespace notaline::cli
