// SPDX-License-Identifier: MIT
#include "platform/Terminal.h"

#include <unistd.h>

namespace notaline {

// Asks isatty about each of the two streams by itself, since either can be redirected alone.
bool StandardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) != 0;
}

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace notaline
