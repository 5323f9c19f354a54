// SPDX-License-Identifier: MIT
#pragma once

namespace notaline {

// Whether the program's standard output, or its standard error, is a
// terminal: a person reads it, rather than a pipe or a file.
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace notaline
