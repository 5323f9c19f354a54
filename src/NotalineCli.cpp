// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

int main(int argc, char** argv)
{
    // No locale is set here: a command that shows or converts text sets the
    // character type itself, and only then, so that the others start as
    // lean as a small C tool.
    return notaline::cli::RunCommandLine(argc, argv);
}
